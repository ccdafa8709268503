#pragma once

#include <QString>

// What this process holds, from /proc/self/smaps_rollup and glibc's
// allocator statistics.
struct MemoryFigures {
    double rss_mb = 0;
    double pss_mb = 0;
    double anonymous_mb = 0;
    double heap_in_use_mb = 0;  // malloc'd and not freed (mallinfo2 uordblks + hblkhd)
    double heap_free_mb = 0;    // free chunks the allocator keeps (fordblks)
};

MemoryFigures ReadMemoryFigures();

// "rss 164.2 anon 38.1 pss 67.0 heap 30.2+4.1 MB": the figures in one line.
QString FormatMemoryFigures(const MemoryFigures& figures);
