#include "Backlog.h"

#include <QMutexLocker>

namespace sio {

namespace {

// A release that is missed (it came between the check and the wait) costs
// this much at most.
constexpr unsigned long kRecheckMs = 50;

}  // namespace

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

std::shared_ptr<const void> Backlog::Hold(const std::shared_ptr<Backlog>& backlog)
{
    ++backlog->held_;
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

bool Backlog::WaitForRoom()
{
    if (!IsFull() || interrupts_ > 0)
        return false;
    QMutexLocker locker(&mutex_);
    while (bound_ > 0 && held_ > bound_ / 2 && interrupts_ == 0)
        room_.wait(&mutex_, kRecheckMs);
    return true;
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
