#include "HeapTrim.h"

#include <QThreadPool>

#include <malloc.h>

namespace {

std::size_t FreeHeapBytes()
{
    return mallinfo2().fordblks;
}

}  // namespace

HeapTrim::HeapTrim(QObject* parent) : QObject(parent), free_floor_(FreeHeapBytes())
{
    timer_.callOnTimeout(this, &HeapTrim::Check);
    timer_.start(kCheckEveryMs);
}

bool HeapTrim::Check()
{
    // Trimmed pages still count as free, so each trim sets a new floor.
    const std::size_t free_bytes = FreeHeapBytes();
    free_floor_ = qMin(free_floor_, free_bytes);
    if (free_bytes - free_floor_ < kTrimStepBytes)
        return false;
    free_floor_ = free_bytes;
    QThreadPool::globalInstance()->start([] { malloc_trim(0); });
    return true;
}
