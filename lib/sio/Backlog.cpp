/*
 * Counts held events and lets a thread sleep, for a limited time, until few enough are left or an
 * interrupt comes; whatever can end the sleep changes before the mutex is taken, so the check
 * under the mutex misses no wake-up.
 */
#include "Backlog.h"

#include <QMutexLocker>

namespace sio {

void Backlog::SetBound(unsigned events)
{
    bound_ = events;
    QMutexLocker locker(&mutex_);
    room_.wakeAll();
}

bool Backlog::IsFull() const
{
    const unsigned bound = bound_;
    return bound > 0 && held_ >= bound;
}

bool Backlog::HasRoom() const
{
    return held_ <= bound_ / 2;
}

std::shared_ptr<const void> Backlog::Hold(const std::shared_ptr<Backlog>& backlog)
{
    ++backlog->held_;
    // The deleter's own pointer keeps the backlog alive until the last hold is gone.
    return std::shared_ptr<const void>(backlog.get(), [backlog](const void*) { backlog->Release(); });
}

void Backlog::Release()
{
    const unsigned held = --held_;
    if (held <= bound_ / 2) {
        QMutexLocker locker(&mutex_);
        room_.wakeAll();
    }
}

void Backlog::WaitForRelease(unsigned long ms)
{
    QMutexLocker locker(&mutex_);
    if (!HasRoom() && interrupts_ == 0)
        room_.wait(&mutex_, ms);
}

void Backlog::BeginInterrupt()
{
    ++interrupts_;
    QMutexLocker locker(&mutex_);
    room_.wakeAll();
}

void Backlog::EndInterrupt()
{
    --interrupts_;
}

}  // namespace sio
