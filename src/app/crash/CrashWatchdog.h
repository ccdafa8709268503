#pragma once

// A crash handling that hangs (on a lock the crashed code held, a server
// that never answers, a reporter that never comes) must not keep the process
// alive: once armed, the watchdog ends the process with exit code 1 when its
// deadline passes. It is never disarmed; the handling moves the deadline.
// Its thread, started before any crash, also keeps the crash clock current.
void StartCrashWatchdog();
void ArmCrashWatchdog(int seconds);  // async-signal-safe; a later call sets a new deadline
