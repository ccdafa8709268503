#pragma once

// Whether the process has crashed: the crash handler sets it first thing, on
// whichever thread crashed, and from then on nothing starts a child program
// again or sends a new request, whatever thread still runs. The flag is a
// lock-free atomic, so setting and reading it are async-signal-safe.
void MarkProcessCrashed();
bool ProcessCrashed();
