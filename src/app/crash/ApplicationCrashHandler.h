#pragma once

#include "CrashReport.h"

// What the process does once it has crashed, in order: ends a live report
// (its end request sent at once, ffmpeg killed), writes the dump, shows the
// "crash" message where a screen can show it, and exits with code 1. Runs on
// the thread that crashed; never returns.
[[noreturn]] void ApplicationCrashHandler(const CrashReport& report);
