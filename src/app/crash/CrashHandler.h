#pragma once

// Installs the crash handling of the process. The first call of main() after
// IsCrashReporterCall (CrashReporter.h): from then on a fatal signal
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) or an unhandled C++ exception on
// any thread ends a live report, writes a dump named after the crash time
// into the working directory, tells the user when a screen can show it, and
// ends the process with exit code 1.
void InstallCrashHandler();
