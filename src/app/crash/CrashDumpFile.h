#pragma once

#include "CrashClock.h"
#include "CrashReport.h"

#include <cstddef>

// The dump's file name, "HH_mm_ss_zzz.dmp" for a crash at `time`; a relative
// name, so it lands in the working directory.
void CrashDumpFileName(const CrashLocalTime& time, char* name, size_t size);

// Writes the dump (replacing a file of the same name): the crash's facts, the
// backtrace of the calling thread, the one that crashed, as raw addresses
// with the files that hold them, and the code the process had mapped. False
// when it cannot be made. Allocates nothing and takes no lock of the dynamic
// loader: it runs in the crashed process.
bool WriteCrashDump(const char* file_name, const CrashReport& report, const CrashLocalTime& time);

// Loads what the backtrace needs, so a crash does not have to load it.
void PrepareCrashBacktrace();
