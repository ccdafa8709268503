#pragma once

#include <QObject>
#include <QTimer>

#include <cstddef>
#include <cstdint>

// Gives the system back the memory that glibc's allocator keeps after it was
// freed in bulk: the envelopes of a burst, a closed list's rows, start-up's
// parsing. glibc returns only the free top of the main heap by itself, so a
// heap pinned by one live block keeps its freed pages for ever. Every minute
// the trimmer looks at how much the allocator holds free; when that grew by
// kTrimStepBytes since the last trim, it runs malloc_trim on the thread pool
// (it walks every arena), off the GUI thread.
class HeapTrim : public QObject {
public:
    static constexpr std::size_t kTrimStepBytes = 4 * 1024 * 1024;
    static constexpr int kCheckEveryMs = 60000;

    explicit HeapTrim(QObject* parent = nullptr);

    // One look; true when it started a trim on the global thread pool. The
    // timer calls it.
    bool Check();

    // Trims at once, on the global thread pool, however much is free: for
    // the moment right after much was freed (start-up, once the main window
    // has drawn its lists), which the minute's look would only find later.
    // Every trimmer takes it as its own last trim. The trim walks the heap
    // holding the allocator's lock, some 20 ms for 50 MB in small blocks.
    static void TrimNow();

private:
    QTimer timer_;
    // The least the allocator held free since the last trim: freed memory
    // that was used again does not count.
    std::size_t free_floor_;
    // TrimNow's trims this trimmer has taken into account.
    std::uint64_t trims_seen_;
};
