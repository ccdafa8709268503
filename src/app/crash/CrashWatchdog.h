#pragma once

// A crash handler that hangs (a lock held by the code that crashed, a server
// that never answers) must not keep the process alive: once armed, the
// watchdog ends the process with exit code 1 unless it is disarmed in time.
void StartCrashWatchdog();
void ArmCrashWatchdog(int seconds);  // async-signal-safe
void DisarmCrashWatchdog();          // async-signal-safe
