#include "CrashDumpFile.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

const int kMaxFrames = 128;

// Text output without stdio: formatting must not allocate in a crashed process.
class DumpWriter {
public:
    explicit DumpWriter(int fd) : fd_(fd) {}

    DumpWriter& Text(const char* text)
    {
        if (text)
            Raw(text, std::strlen(text));
        return *this;
    }
    DumpWriter& Decimal(long long value)
    {
        char digits[24];
        int n = 0;
        const bool negative = value < 0;
        unsigned long long rest = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
        do {
            digits[n++] = char('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (negative)
            digits[n++] = '-';
        while (n > 0)
            Raw(&digits[--n], 1);
        return *this;
    }
    DumpWriter& Hex(uintptr_t value)
    {
        char digits[2 + 2 * sizeof(uintptr_t)];
        int n = 0;
        do {
            digits[n++] = "0123456789abcdef"[value & 0xF];
            value >>= 4;
        } while (value != 0);
        Raw("0x", 2);
        while (n > 0)
            Raw(&digits[--n], 1);
        return *this;
    }
    DumpWriter& Padded(int value, int width)
    {
        char digits[8];
        for (int i = width - 1; i >= 0; --i) {
            digits[i] = char('0' + value % 10);
            value /= 10;
        }
        Raw(digits, size_t(width));
        return *this;
    }
    void Raw(const char* data, size_t size)
    {
        while (size > 0) {
            const ssize_t n = write(fd_, data, size);
            if (n <= 0)
                return;
            data += n;
            size -= size_t(n);
        }
    }

private:
    int fd_;
};

const char* SignalName(int signal)
{
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGABRT:
            return "SIGABRT";
        default:
            return "signal";
    }
}

const char* ExecutablePath(char* buffer, size_t size)
{
    const ssize_t n = readlink("/proc/self/exe", buffer, size - 1);
    buffer[n > 0 ? n : 0] = '\0';
    return buffer;
}

// "module(mangled+0x1f) [0x...]": the mangled name demangled in place where
// it can be.
void WriteDemangledFrame(DumpWriter& out, int index, const char* line)
{
    out.Text("#").Decimal(index).Text(" ");
    const char* open = std::strchr(line, '(');
    const char* plus = open ? std::strchr(open, '+') : nullptr;
    if (open && plus && plus > open + 1) {
        char mangled[512];
        const size_t length = std::min<size_t>(size_t(plus - open - 1), sizeof(mangled) - 1);
        std::memcpy(mangled, open + 1, length);
        mangled[length] = '\0';
        int status = 0;
        char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
        if (status == 0 && name) {
            out.Raw(line, size_t(open - line + 1));
            out.Text(name);
            out.Text(plus);
            std::free(name);
            out.Text("\n");
            return;
        }
    }
    out.Text(line).Text("\n");
}

}  // namespace

void CrashDumpFileName(char* name, size_t size)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    const int fields[] = {local.tm_hour, local.tm_min, local.tm_sec, int(now.tv_nsec / 1000000)};
    const int widths[] = {2, 2, 2, 3};
    size_t at = 0;
    for (int i = 0; i < 4 && at + 4 < size; ++i) {
        if (i > 0)
            name[at++] = '_';
        int value = fields[i];
        for (int d = widths[i] - 1; d >= 0; --d) {
            name[at + size_t(d)] = char('0' + value % 10);
            value /= 10;
        }
        at += size_t(widths[i]);
    }
    const char suffix[] = ".dmp";
    for (size_t i = 0; i < sizeof(suffix) && at < size; ++i)
        name[at++] = suffix[i];
    name[size - 1] = '\0';
}

void PrepareCrashBacktrace()
{
    // The first backtrace() loads the unwinder; do it now, not in a crash.
    void* frames[2];
    backtrace(frames, 2);
}

bool WriteCrashDump(const char* file_name, const CrashReport& report)
{
    const int fd = open(file_name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    DumpWriter out(fd);
    char path[512];
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);

    out.Text("crash dump\nprogram: ")
        .Text(ExecutablePath(path, sizeof(path)))
        .Text(" (pid ")
        .Decimal(getpid());
    out.Text(")\ntime: ").Padded(local.tm_year + 1900, 4).Text("-").Padded(local.tm_mon + 1, 2).Text("-");
    out.Padded(local.tm_mday, 2)
        .Text(" ")
        .Padded(local.tm_hour, 2)
        .Text(":")
        .Padded(local.tm_min, 2)
        .Text(":");
    out.Padded(local.tm_sec, 2).Text(".").Padded(int(now.tv_nsec / 1000000), 3).Text("\n");
    out.Text("signal: ").Decimal(report.signal).Text(" (").Text(SignalName(report.signal)).Text(")");
    if (report.from_terminate)
        out.Text(" raised by std::terminate");
    else
        out.Text(" code ").Decimal(report.signal_code);
    out.Text("\n");
    if (report.exception[0])
        out.Text("exception: ").Text(report.exception).Text("\n");
    out.Text("fault address: ").Hex(report.fault_address).Text("\n");
    out.Text("instruction address: ").Hex(report.instruction_address).Text("\n");
    out.Text("thread: ").Decimal(report.thread_id).Text(" \"").Text(report.thread_name).Text("\" (");
    out.Text(report.main_thread ? "the main thread" : "not the main thread").Text(")\n");

    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    out.Text("backtrace:\n");
    backtrace_symbols_fd(frames, count, fd);
    // Names made readable; this needs the heap, so it comes after the plain
    // list, which is already on disk.
    out.Text("backtrace, demangled:\n");
    if (char** lines = backtrace_symbols(frames, count)) {
        for (int i = 0; i < count; ++i)
            WriteDemangledFrame(out, i, lines[i]);
        std::free(lines);
    }
    close(fd);
    return true;
}
