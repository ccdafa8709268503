#pragma once

#include <QMutex>
#include <QWaitCondition>

#include <atomic>
#include <memory>

namespace sio {

// The events a client's handlers have taken but not finished with: a handler
// that hands an event's results on to other threads holds the event
// (socket::Hold) until they have taken them. With a bound, the network
// thread stops reading once that many are held, so that TCP, not memory,
// takes a backlog the handlers cannot keep up with; it reads on once half of
// them are released. Shared by a client, its network thread and the holds.
class Backlog {
public:
    // The held events at which reading stops; 0: no bound.
    void SetBound(unsigned events);
    unsigned Held() const { return held_; }
    // The bound is held: reading stops...
    bool IsFull() const;
    // ...until at most half of it is.
    bool HasRoom() const;

    // Counts one event as held until the last copy of the result is gone,
    // on whatever thread.
    static std::shared_ptr<const void> Hold(const std::shared_ptr<Backlog>& backlog);

    // On the network thread: waits up to `ms` for a release, or less when
    // another thread needs the network thread.
    void WaitForRelease(unsigned long ms);
    // Another thread is about to wait for a job of the network thread:
    // Interrupted() holds until EndInterrupt, and a wait in progress ends.
    void BeginInterrupt();
    void EndInterrupt();
    bool Interrupted() const { return interrupts_ > 0; }

private:
    void Release();

    std::atomic<unsigned> bound_{0};
    std::atomic<unsigned> held_{0};
    std::atomic<int> interrupts_{0};
    QMutex mutex_;
    QWaitCondition room_;
};

}  // namespace sio
