#pragma once

// Gives the fatal signals that the crash handler catches their default
// action back, for a process started from a crashed one before its exec.
// Async-signal-safe.
void RestoreDefaultCrashSignals();
