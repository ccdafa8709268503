#pragma once

#include "CrashReporterChannel.h"

// The crashed process's side of the crash reporter. Everything here is
// async-signal-safe: it runs in the signal handler.

// Starts the reporter, this program's executable again in a process of its
// own (with a heap and locks untouched by the crash), and hands it
// `hand_over`. Returns the socket to it, -1 when it could not be started.
int StartCrashReporter(const CrashHandOver& hand_over);

// Tells the reporter whether the dump is there for it to complete.
void TellCrashReporterDumpWritten(int reporter, bool written);

// Returns once the reporter has ended (the user closed the box, or there was
// none to show). Once the box shows, the watchdog's deadline becomes
// `box_seconds` from then: the user may take their time, but not forever.
void WaitForCrashReporter(int reporter, int box_seconds);
