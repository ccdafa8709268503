/*
 * Blocks a thread at numbered stages and lets a test see how far it came. The holder runs on the
 * held thread and the other methods on the test's; they meet in the atomics and semaphores of the
 * state.
 */
#include "NetworkThreadGate.h"

#include "RealtimeTestSupport.h"

#include <QObject>
#include <QSemaphore>

#include <array>
#include <atomic>

namespace realtimetest {

struct NetworkThreadGate::State {
    // Indexed by stage number, so element 0 goes unused.
    std::array<QSemaphore, kStages + 1> released;
    std::atomic<int> reached{0};
    std::atomic<QThread*> thread{nullptr};
};

NetworkThreadGate::NetworkThreadGate() : state_(std::make_shared<State>()) {}

NetworkThreadGate::~NetworkThreadGate()
{
    QObject::disconnect(connection_);
    // A permit stays until taken, so a slot that arrives later passes at once.
    for (QSemaphore& stage : state_->released)
        stage.release(1);
}

std::function<void(int stage)> NetworkThreadGate::Holder() const
{
    return [state = state_](int stage) {
        if (stage < 1 || stage > kStages)
            return;
        // Stored before the stage: whoever sees the stage reached finds its thread.
        state->thread = QThread::currentThread();
        state->reached = stage;
        // Bounded, so that a test that never releases cannot stall the rest.
        state->released[static_cast<size_t>(stage)].tryAcquire(1, 4 * kWaitMs);
    };
}

void NetworkThreadGate::Keep(const QMetaObject::Connection& connection)
{
    connection_ = connection;
}

int NetworkThreadGate::Reached() const
{
    return state_->reached;
}

QThread* NetworkThreadGate::HeldThread() const
{
    return state_->thread;
}

void NetworkThreadGate::Release(int stage)
{
    if (stage >= 1 && stage <= kStages)
        state_->released[static_cast<size_t>(stage)].release(1);
}

}  // namespace realtimetest
