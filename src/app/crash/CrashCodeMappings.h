#pragma once

#include "CrashTextWriter.h"

#include <cstdint>

// The code a crashed process has mapped, as the kernel lists it in
// /proc/self/maps, read with plain system calls at the crash: naming an
// address through the dynamic loader (dladdr, backtrace_symbols) takes the
// loader's lock, which another thread may hold inside dlopen for as long as
// a library's constructor runs. Libraries opened late (plugins, libmpv,
// libcurl) are listed as well as those of the start. The crash reporter
// names the frames from the files (CrashFrameNames.h).

// One executable mapping of a file.
struct CrashCodeMapping {
    uintptr_t start = 0;
    uintptr_t end = 0;
    uintptr_t file_offset = 0;  // of `start` in the file
    uintptr_t module_base = 0;  // where the file's first byte is mapped; 0 when unknown
    char path[512] = {};
};

// Reads the mappings of the calling process into a table of its own,
// replacing what an earlier call read. False when /proc cannot be read.
// Async-signal-safe.
bool ReadCrashCodeMappings();

// The mapping that holds `address`, or null. Async-signal-safe.
const CrashCodeMapping* FindCrashCodeMapping(uintptr_t address);

// One frame: "0x<address> <path> +0x<file offset>", or "0x<address> ?"
// when no file holds it.
void WriteCrashFrame(CrashTextWriter& out, uintptr_t address);

// "modules:" and one line per mapping: "0x<base> 0x<start>-0x<end> <path>".
void WriteCrashCodeMappings(CrashTextWriter& out);
