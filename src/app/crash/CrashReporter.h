#pragma once

// The crash reporter: a crashed process can do little safely (its heap and
// its locks may be broken, and it runs in a signal handler), so it starts
// its own executable again with kReporterArgument, in a process with a clean
// heap, for the work that needs one: the live report's end request, the
// dump's demangled names and the "crash" box. InstallCrashHandler asks
// first thing.
bool IsCrashReporterCall(int argc, char** argv);

// The reporter's whole run; returns its exit code. The crashed process ends
// once it has returned.
int RunCrashReporter(int argc, char** argv);
