#pragma once

// Gives the fatal signals that the crash handler catches their default
// action back, for a process started from a crashed one before its exec.
// Async-signal-safe.
void RestoreDefaultCrashSignals();

// After a crash on another thread: stops the GUI thread (the one that
// installed the handler) where it is, for good, so that it goes on with no
// timer, reply or child's exit that the crash cut short. Returns once it
// stopped, or after a short bound when it cannot take the signal now (it
// stops when it can). Async-signal-safe.
void StopGuiThreadOnCrash();
