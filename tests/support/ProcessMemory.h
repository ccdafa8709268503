#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// A file of /proc/<pid> (pid 0: this process); empty when it cannot be read.
QByteArray ReadProcFile(qint64 pid, const QString& name);
// The number of the line "<field>   1234 kB" (or without a unit) of such a
// file; 0 when there is none.
double ProcField(const QByteArray& text, const char* field);

// This process's peak resident set in MiB (VmHWM), since it started or since
// ResetPeakResident, which gives the allocator's free memory back and starts
// it afresh from what is resident then (false when the kernel refuses).
double PeakResidentMb();
bool ResetPeakResident();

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
