#pragma once

#include <cstdint>

// The facts of one crash, gathered where it happened. Plain data only: it is
// filled inside a signal handler.
struct CrashReport {
    int signal = 0;       // the signal number; SIGABRT for std::terminate
    int signal_code = 0;  // si_code of the signal
    bool from_terminate = false;
    uintptr_t fault_address = 0;        // the memory address that faulted (si_addr)
    uintptr_t instruction_address = 0;  // where the crashing code was
    long thread_id = 0;
    bool main_thread = false;  // the GUI thread
    char thread_name[32] = {};
    char exception[256] = {};  // type and text of the exception that ended it, if any
};
