#pragma once

#include "CrashReport.h"

// What the process does once it has crashed, in order: marks the process
// crashed (common/CrashFlag.h) and, after a crash on a worker, stops the GUI
// thread where it is; ends a live report
// (the crash reporter sends its end request, ffmpeg is killed), writes the
// dump, has the reporter show the "crash" box where a screen can show it,
// and exits with code 1 once the box is closed. Runs on the thread that
// crashed, inside its signal handler, so it does only async-signal-safe work
// itself; the watchdog ends the process with code 1 if anything hangs.
// Never returns.
[[noreturn]] void ApplicationCrashHandler(const CrashReport& report);

// Takes what the handler needs of the application object (its screen, the
// live report's state) while it is being made, before any crash can need it.
void PrepareCrashHandlingWithApplication();
