#pragma once

#include <QMetaObject>
#include <QThread>

#include <functional>
#include <memory>

namespace realtimetest {

// Holds the network thread inside a direct slot of a signal it emits, for as
// long as a test needs: the slot calls the holder with a stage number (1 to
// kStages) and waits there until the test releases that stage. However the
// test function ends, a failed check included, the destructor disconnects
// the slots it keeps and lets a held thread go; the slot's state is shared,
// so a slot still running outlives the test function.
class NetworkThreadGate {
public:
    static constexpr int kStages = 4;

    NetworkThreadGate();
    ~NetworkThreadGate();
    NetworkThreadGate(const NetworkThreadGate&) = delete;
    NetworkThreadGate& operator=(const NetworkThreadGate&) = delete;

    // For the slot: records the stage as reached and waits for its release.
    std::function<void(int stage)> Holder() const;
    // Disconnected when the gate goes.
    void Keep(const QMetaObject::Connection& connection);

    int Reached() const;          // the last stage reached, 0 before any
    QThread* HeldThread() const;  // the thread that reached it
    void Release(int stage);

private:
    struct State;
    std::shared_ptr<State> state_;
    QMetaObject::Connection connection_;
};

}  // namespace realtimetest
