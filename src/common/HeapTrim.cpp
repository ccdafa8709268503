#include "HeapTrim.h"

#include <QThreadPool>

#include <malloc.h>

#include <atomic>

namespace {

std::size_t FreeHeapBytes()
{
    return mallinfo2().fordblks;
}

// TrimNow's trims, and what the allocator held free at the latest.
std::atomic<std::uint64_t> g_trims_now{0};
std::atomic<std::size_t> g_free_at_trim_now{0};

void StartTrim()
{
    QThreadPool::globalInstance()->start([] { malloc_trim(0); });
}

}  // namespace

HeapTrim::HeapTrim(QObject* parent)
    : QObject(parent), free_floor_(FreeHeapBytes()), trims_seen_(g_trims_now.load())
{
    timer_.callOnTimeout(this, &HeapTrim::Check);
    timer_.start(kCheckEveryMs);
}

bool HeapTrim::Check()
{
    // Trimmed pages still count as free, so each trim sets a new floor.
    const std::size_t free_bytes = FreeHeapBytes();
    const std::uint64_t trims = g_trims_now.load();
    if (trims != trims_seen_) {
        trims_seen_ = trims;
        free_floor_ = g_free_at_trim_now.load();
    }
    free_floor_ = qMin(free_floor_, free_bytes);
    if (free_bytes - free_floor_ < kTrimStepBytes)
        return false;
    free_floor_ = free_bytes;
    StartTrim();
    return true;
}

void HeapTrim::TrimNow()
{
    g_free_at_trim_now.store(FreeHeapBytes());
    ++g_trims_now;
    StartTrim();
}
