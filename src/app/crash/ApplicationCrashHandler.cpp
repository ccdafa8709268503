#include "ApplicationCrashHandler.h"

#include "CrashDumpFile.h"
#include "CrashLiveReport.h"
#include "CrashMessageBox.h"
#include "CrashWatchdog.h"

#include <unistd.h>
#include <atomic>
#include <cstdio>

namespace {

// Everything before the message box: the end request has its own 3-second
// bound, the rest is local work.
const int kHandlingSeconds = 15;
const int kMessageStartMs = 5000;

std::atomic<long> handling_thread{0};
CrashReport first_report;
std::atomic_bool dump_written{false};

void WriteDump(const CrashReport& report)
{
    char name[32];
    CrashDumpFileName(name, sizeof(name));
    // A dump that cannot be created is skipped; the rest still follows.
    if (WriteCrashDump(name, report))
        dump_written = true;
}

[[noreturn]] void Exit()
{
    std::fflush(stdout);
    std::fflush(stderr);
    // Not exit(): the destructors of static objects would run in a process
    // whose state is no longer sound, and could hang or fault again.
    _exit(1);
}

}  // namespace

void ApplicationCrashHandler(const CrashReport& report)
{
    long expected = 0;
    if (!handling_thread.compare_exchange_strong(expected, report.thread_id)) {
        if (expected == report.thread_id) {
            // The handling itself crashed: keep at least the first crash's dump.
            if (!dump_written)
                WriteDump(first_report);
            Exit();
        }
        // Another thread is handling its crash and will end the process.
        for (;;)
            pause();
    }
    first_report = report;
    ArmCrashWatchdog(kHandlingSeconds);

    EndLiveReportOnCrash();
    WriteDump(report);

    // The box waits for the user as long as it takes.
    DisarmCrashWatchdog();
    if (CanShowCrashMessage())
        ShowCrashMessage(report, kMessageStartMs);
    Exit();
}
