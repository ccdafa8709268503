#pragma once

#include <QMap>
#include <QString>

// What a process holds in memory, from /proc: resident and proportional set
// size (shared pages divided among the processes that map them), anonymous
// memory, and its threads.
struct ProcessMemory {
    double rss_mb = 0;
    double pss_mb = 0;
    double anonymous_mb = 0;
    // Resident pages of the mappings of Qt WebEngine's libraries, and of the
    // software OpenGL driver (Mesa's DRI driver and LLVM), which the shared
    // OpenGL context brings.
    double webengine_mb = 0;
    double opengl_mb = 0;
    int threads = 0;
    QMap<QString, int> thread_names;  // name (comm) -> threads of that name
};

ProcessMemory ReadProcessMemory(qint64 pid);
