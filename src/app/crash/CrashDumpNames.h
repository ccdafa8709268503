#pragma once

#include "CrashReport.h"

#include <QString>

// Completes a dump with what the crashed process could not write without the
// heap: the exception's type and the backtrace's frames with their names
// demangled. For the crash reporter.
bool AppendDemangledNames(const QString& file_name, const CrashReport& report);
