#include "ApplicationCrashHandler.h"

#include "CrashClock.h"
#include "CrashDumpFile.h"
#include "CrashLiveReport.h"
#include "CrashMessageBox.h"
#include "CrashReporterLaunch.h"
#include "CrashSignals.h"
#include "CrashWatchdog.h"
#include "common/CrashFlag.h"

#include <QGuiApplication>

#include <unistd.h>

#include <atomic>
#include <cstring>

namespace {

// Everything until the box shows: the start of the reporter, its end request
// (bounded by 3 s) and the dump. Generous, for sanitized builds.
const int kHandlingSeconds = 30;
// Then the user's time to read the box. Past it the process ends anyway;
// the box, in the reporter's process, stays until it is closed.
const int kBoxSeconds = 600;

std::atomic<long> handling_thread{0};
std::atomic_bool dump_written{false};
// Static, not on the signal stack: the hand-over carries a whole request.
CrashHandOver hand_over;
CrashLocalTime crash_time;
char screen_platform[sizeof(hand_over.screen_platform)] = {};

void WriteDump()
{
    // A dump that cannot be created is skipped; the rest still follows.
    if (WriteCrashDump(hand_over.dump_name, hand_over.report, crash_time))
        dump_written = true;
}

[[noreturn]] void Exit()
{
    // Not exit(): the destructors of static objects and the stdio buffers
    // would run in a process whose state is no longer sound.
    _exit(1);
}

}  // namespace

void PrepareCrashHandlingWithApplication()
{
    if (CanShowCrashMessage()) {
        const QByteArray platform = QGuiApplication::platformName().toUtf8();
        std::strncpy(screen_platform, platform.constData(), sizeof(screen_platform) - 1);
    }
    PrepareLiveReportEnds();
}

void ApplicationCrashHandler(const CrashReport& report)
{
    // First: whatever still runs starts no child and sends no request.
    MarkProcessCrashed();
    long expected = 0;
    if (!handling_thread.compare_exchange_strong(expected, report.thread_id)) {
        if (expected == report.thread_id) {
            // The handling itself crashed: keep at least the first crash's dump.
            if (!dump_written)
                WriteDump();
            Exit();
        }
        // Another thread is handling its crash and will end the process.
        for (;;)
            pause();
    }
    ArmCrashWatchdog(kHandlingSeconds);
    // A worker crashed: the GUI thread would go on (see ffmpeg end and start
    // it again, send requests) while this one ends the report.
    StopGuiThreadOnCrash();

    crash_time = CrashClockNow();
    hand_over.report = report;
    CrashDumpFileName(crash_time, hand_over.dump_name, sizeof(hand_over.dump_name));
    std::memcpy(hand_over.screen_platform, screen_platform, sizeof(screen_platform));
    const bool live = TakeLiveReportOnCrash(hand_over.end);

    // The reporter sends the end request as soon as it runs, while the
    // push is killed and the dump is written here.
    const int reporter = StartCrashReporter(hand_over);
    if (live)
        KillFfmpegOnCrash(hand_over.end);
    WriteDump();
    TellCrashReporterDumpWritten(reporter, dump_written);
    WaitForCrashReporter(reporter, kBoxSeconds);
    Exit();
}
