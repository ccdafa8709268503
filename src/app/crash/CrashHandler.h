#pragma once

// Installs the crash handling of the process; the first call of main(),
// with main's arguments. From then on a fatal signal (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT) or an unhandled C++ exception on any thread ends
// a live report, writes a dump named after the crash time into the working
// directory, tells the user when a screen can show it, and ends the process
// with exit code 1. A process started as the crash reporter of a crashed one
// (CrashReporter.h) does the reporter's work instead and ends here.
void InstallCrashHandler(int argc, char** argv);
