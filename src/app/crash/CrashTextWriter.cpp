/*
 * Turns text and numbers into bytes and hands them to a file descriptor with plain write calls.
 * Each formatter passes its characters to Append, which copies them into the buffer and calls
 * Flush when that is full. What is left goes out at an explicit Flush or from the destructor.
 */
#include "CrashTextWriter.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

CrashTextWriter& CrashTextWriter::Text(const char* text)
{
    if (text)
        Append(text, std::strlen(text));
    return *this;
}

CrashTextWriter& CrashTextWriter::Decimal(long long value)
{
    char digits[24];
    int n = 0;
    const bool negative = value < 0;
    // Negated as unsigned, since the lowest long long has no positive counterpart: -5 becomes 5,
    // the minimum 9223372036854775808.
    unsigned long long rest = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
    do {
        digits[n++] = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (negative)
        digits[n++] = '-';
    while (n > 0)
        Append(&digits[--n], 1);
    return *this;
}

CrashTextWriter& CrashTextWriter::Hex(uintptr_t value)
{
    char digits[2 * sizeof(uintptr_t)];
    int n = 0;
    do {
        digits[n++] = "0123456789abcdef"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    Append("0x", 2);
    while (n > 0)
        Append(&digits[--n], 1);
    return *this;
}

// Keeps the low `width` digits, with leading zeros: 7 at width 2 gives "07". The width may be at
// most 8, the size of the array.
CrashTextWriter& CrashTextWriter::Padded(int value, int width)
{
    char digits[8];
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = char('0' + value % 10);
        value /= 10;
    }
    Append(digits, size_t(width));
    return *this;
}

void CrashTextWriter::Append(const char* data, size_t size)
{
    while (size > 0) {
        if (used_ == sizeof(buffer_))
            Flush();
        const size_t part = size < sizeof(buffer_) - used_ ? size : sizeof(buffer_) - used_;
        std::memcpy(buffer_ + used_, data, part);
        used_ += part;
        data += part;
        size -= part;
    }
}

void CrashTextWriter::Flush()
{
    const char* data = buffer_;
    size_t size = used_;
    // Emptied first, so text that cannot be written is dropped and the buffer can be filled again.
    used_ = 0;
    while (size > 0) {
        const ssize_t n = write(fd_, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        data += n;
        size -= size_t(n);
    }
}

void WriteCrashLogLine(const char* text, long long number)
{
    CrashTextWriter line(STDERR_FILENO);
    line.Text("vl.crash: ").Text(text);
    if (number >= 0)
        line.Decimal(number);
    line.Text("\n");
}
