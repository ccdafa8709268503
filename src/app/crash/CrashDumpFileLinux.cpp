/*
 * Composes the crash dump as plain text inside the crashed process. WriteCrashDump opens the file
 * and WriteDump fills it in a fixed order: facts of the crash, backtrace, code mappings. The crash
 * reporter later parses this text in AppendFrameNames, so the headings and line shapes are a
 * format shared with it.
 */
#include "CrashDumpFile.h"

#include "CrashCodeMappings.h"
#include "CrashTextWriter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

const int kMaxFrames = 128;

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
    // readlink adds no terminator, so one byte is held back for it; a failure (-1) gives an empty
    // string.
    const ssize_t n = readlink("/proc/self/exe", buffer, size - 1);
    buffer[n > 0 ? n : 0] = '\0';
    return buffer;
}

void WriteDump(int fd, const CrashReport& report, const CrashLocalTime& time)
{
    CrashTextWriter out(fd);
    char path[512];

    // The reporter takes the path from between "program: " and " (pid " to recognise frames of the
    // executable itself.
    out.Text("crash dump\nprogram: ")
        .Text(ExecutablePath(path, sizeof(path)))
        .Text(" (pid ")
        .Decimal(getpid());
    out.Text(")\ntime: ").Padded(time.year, 4).Text("-").Padded(time.month, 2).Text("-");
    out.Padded(time.day, 2).Text(" ").Padded(time.hour, 2).Text(":").Padded(time.minute, 2).Text(":");
    out.Padded(time.second, 2).Text(".").Padded(time.millisecond, 3).Text("\n");
    out.Text("signal: ").Decimal(report.signal).Text(" (").Text(SignalName(report.signal)).Text(")");
    if (report.from_terminate)
        out.Text(" raised by std::terminate");
    else
        out.Text(" code ").Decimal(report.signal_code);
    out.Text("\n");
    if (report.exception_type[0] || report.exception_text[0]) {
        out.Text("exception: ").Text(report.exception_type);
        if (report.exception_text[0])
            out.Text(": ").Text(report.exception_text);
        out.Text("\n");
    }
    out.Text("fault address: ").Hex(report.fault_address).Text("\n");
    out.Text("instruction address: ").Hex(report.instruction_address).Text("\n");
    out.Text("thread: ").Decimal(report.thread_id).Text(" \"").Text(report.thread_name).Text("\" (");
    out.Text(report.main_thread ? "the main thread" : "not the main thread").Text(")\n");

    // Raw addresses, each with the file that holds it: the crash reporter
    // names them from the files. (The unwinder finds its tables without the
    // loader's lock; the loader's own naming would wait for it.)
    void* frames[kMaxFrames];
    // Frames come innermost first, so the list starts in this crash code, and past 128 the
    // outermost callers are dropped.
    const int count = backtrace(frames, kMaxFrames);
    ReadCrashCodeMappings();
    out.Text("backtrace:\n");
    // Each frame line must start with '#': the reporter stops naming at the first line that does
    // not.
    for (int i = 0; i < count; ++i) {
        out.Text("#").Decimal(i).Text(" ");
        WriteCrashFrame(out, uintptr_t(frames[i]));
        out.Text("\n");
    }
    WriteCrashCodeMappings(out);
}

}  // namespace

void CrashDumpFileName(const CrashLocalTime& time, char* name, size_t size)
{
    const int fields[] = {time.hour, time.minute, time.second, time.millisecond};
    const int widths[] = {2, 2, 2, 3};
    size_t at = 0;
    // The widest step is an underscore and three digits, so a field is written only while more
    // than four bytes remain.
    for (int i = 0; i < 4 && at + 4 < size; ++i) {
        if (i > 0)
            name[at++] = '_';
        int value = fields[i];
        // Digits are filled from the right, which pads with zeros: 45 ms in width 3 gives 5, 4, 0,
        // read as "045".
        for (int d = widths[i] - 1; d >= 0; --d) {
            name[at + size_t(d)] = char('0' + value % 10);
            value /= 10;
        }
        at += size_t(widths[i]);
    }
    const char suffix[] = ".dmp";
    for (size_t i = 0; i < sizeof(suffix) && at < size; ++i)
        name[at++] = suffix[i];
    // Ends the name even when the suffix was cut short; size must be at least 1.
    name[size - 1] = '\0';
}

void PrepareCrashBacktrace()
{
    // The first backtrace() loads the unwinder; do it now, not in a crash.
    void* frames[2];
    backtrace(frames, 2);
}

bool WriteCrashDump(const char* file_name, const CrashReport& report, const CrashLocalTime& time)
{
    const int fd = open(file_name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    WriteDump(fd, report, time);
    close(fd);
    return true;
}
