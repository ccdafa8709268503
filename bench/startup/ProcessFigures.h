#pragma once

#include <QtGlobal>

// What a running process holds, read from /proc.
struct ProcessFigures {
    double rss_mb = 0;
    int shared_libraries = 0;  // distinct .so files mapped
    bool maps_libmpv = false;
};

ProcessFigures ReadProcessFigures(qint64 pid);
