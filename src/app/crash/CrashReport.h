#pragma once

#include <cstdint>

// The facts of one crash, gathered where it happened. Plain data only: it is
// filled inside a signal handler and handed to the crash reporter as bytes.
struct CrashReport {
    int signal = 0;       // the signal number; SIGABRT for std::terminate
    int signal_code = 0;  // si_code of the signal
    bool from_terminate = false;
    uintptr_t fault_address = 0;        // the memory address that faulted (si_addr)
    uintptr_t instruction_address = 0;  // where the crashing code was
    long thread_id = 0;
    bool main_thread = false;  // the GUI thread
    char thread_name[32] = {};
    // The exception that ended it, if any: its type as the compiler names it
    // (demangling needs the heap) and its text.
    char exception_type[128] = {};
    char exception_text[256] = {};
};
