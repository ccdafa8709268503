#pragma once

#include "CrashReport.h"

#include <cstddef>

// The dump's file name, "HH_mm_ss_zzz.dmp" in local time; a relative name, so
// it lands in the working directory.
void CrashDumpFileName(char* name, size_t size);

// Writes the dump (replacing a file of the same name): the crash's facts and a
// symbolized backtrace of the crashing thread. False when it cannot be made.
bool WriteCrashDump(const char* file_name, const CrashReport& report);

// Loads what the backtrace needs, so a crash does not have to load it.
void PrepareCrashBacktrace();
