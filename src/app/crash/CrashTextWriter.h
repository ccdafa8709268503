#pragma once

#include <cstddef>
#include <cstdint>

// Text for a file descriptor, formatted without stdio or the heap, so a
// crashed process can use it: gathered in a buffer of its own and written
// when that is full, at Flush() and at the end. Async-signal-safe.
class CrashTextWriter {
public:
    explicit CrashTextWriter(int fd) : fd_(fd) {}
    ~CrashTextWriter() { Flush(); }
    CrashTextWriter(const CrashTextWriter&) = delete;
    CrashTextWriter& operator=(const CrashTextWriter&) = delete;

    CrashTextWriter& Text(const char* text);
    CrashTextWriter& Decimal(long long value);
    CrashTextWriter& Hex(uintptr_t value);  // "0x" and lower-case digits
    CrashTextWriter& Padded(int value, int width);
    void Flush();

private:
    void Append(const char* data, size_t size);

    int fd_;
    size_t used_ = 0;
    char buffer_[512];
};

// A line of the crash log on standard error, in the form of the client's
// other lines of the category "vl.crash"; `number` follows the text unless
// it is negative. One write, so other threads' output does not tear it.
void WriteCrashLogLine(const char* text, long long number = -1);
