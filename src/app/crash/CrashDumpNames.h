#pragma once

#include "CrashReport.h"

#include <QString>

// Completes a dump with what the crashed process could not write without the
// heap or the dynamic loader's lock: the exception's type demangled, and the
// name of the function of each frame of the backtrace, read from the file
// that held it. For the crash reporter.
bool AppendFrameNames(const QString& file_name, const CrashReport& report);
