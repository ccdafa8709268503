// Crashes on purpose: `vl_crash_probe <kind> <live|idle> [<held lock>]`.
// A kind ending in "-thread" crashes on a worker, one ending in "-nested" in
// an event loop nested in the GUI thread's. Right before the crash another
// thread takes a lock for good: "allocator" glibc's main arena, "events" the
// GUI thread's posted-event list, "loader" the dynamic loader's (a dlopen()
// whose library's constructor never returns) (exit code 4 where it cannot). With "live" it
// first begins a voice report with voice on the voice report form, as the
// pre-posted report list begins one, with a session for the API server of
// the settings: the form pushes the voice with ffmpeg to
// $VL_CRASH_PUSH_ADDRESS (a PulseAudio server must run). It prints
// "ffmpeg-pid <pid>" once ffmpeg runs. As its own crash reporter it writes
// what the crash box showed to "crash-box.txt" (and a picture of it to
// $VL_CRASH_SCREENSHOT, if set).
#include "HeldLocks.h"
#include "app/crash/CrashHandler.h"
#include "app/crash/CrashMessageBox.h"
#include "common/FfmpegAccessHelper.h"
#include "common/ServerSettings.h"
#include "common/SignalForwarder.h"
#include "model/VLReport.h"
#include "model/VLUserInfo.h"
#include "network/NetworkManager.h"
#include "report/VoiceReportForm.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

// Where the null write goes; a variable, so the compiler cannot see it.
volatile uintptr_t probe_bad_address = 16;
volatile int probe_zero = 0;
volatile int probe_one = 1;
// Called through a pointer, so the caller's frame does not end at the call.
void (*volatile probe_abort)() = std::abort;

extern "C" {

__attribute__((noinline)) void CrashByBadWrite()
{
    *reinterpret_cast<volatile int*>(probe_bad_address) = 1;
    asm volatile("");
}

__attribute__((noinline)) void CrashByBusError()
{
    char name[] = "/tmp/vl-crash-probe-XXXXXX";
    const int fd = mkstemp(name);
    unlink(name);
    // A mapping past the end of an empty file faults with SIGBUS when read.
    auto* page = static_cast<volatile char*>(mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0));
    std::printf("%d\n", page[0]);
    asm volatile("");
}

__attribute__((noinline)) void CrashByDivision()
{
    volatile int result = probe_one / probe_zero;
    (void)result;
    asm volatile("");
}

__attribute__((noinline)) void CrashByIllegalInstruction()
{
    __builtin_trap();
}

__attribute__((noinline)) void CrashByAbort()
{
    probe_abort();
    asm volatile("");
}

__attribute__((noinline)) void CrashByUncaughtException()
{
    throw std::runtime_error("probe failure");
}

}  // extern "C"

namespace {

void RecordBox(QMessageBox* box)
{
    QFile record(QStringLiteral("crash-box.txt"));
    if (record.open(QIODevice::WriteOnly))
        record.write(box->windowTitle().toUtf8() + '\n' + box->text().toUtf8() + '\n');
    record.close();
    const QByteArray screenshot = qgetenv("VL_CRASH_SCREENSHOT");
    if (!screenshot.isEmpty())
        box->grab().save(QString::fromLocal8Bit(screenshot));
    box->button(QMessageBox::Ok)->click();
}

void (*CrashOf(const QByteArray& kind))()
{
    if (kind.startsWith("segv"))
        return CrashByBadWrite;
    if (kind.startsWith("bus"))
        return CrashByBusError;
    if (kind.startsWith("fpe"))
        return CrashByDivision;
    if (kind.startsWith("ill"))
        return CrashByIllegalInstruction;
    if (kind.startsWith("abrt"))
        return CrashByAbort;
    if (kind.startsWith("terminate"))
        return CrashByUncaughtException;
    return nullptr;
}

bool StartLiveReport(VoiceReportForm* form)
{
    VLUserInfo session;
    session.sessionid = QStringLiteral("probe-session-id");
    session.csrftoken = QStringLiteral("probe-csrf-token");
    session.expiration_date = QDateTime::currentDateTime().addDays(1);
    NetworkManager::instance()->SetSessionCookies(session);

    VLReport report;
    report.id = 4242;
    report.survey_id = 777001;
    report.withVoice = true;
    report.status = 1;
    report.pageCount = 1;
    report.audio_stream_address = QString::fromLocal8Bit(qgetenv("VL_CRASH_PUSH_ADDRESS"));
    form->show();
    emit SignalForwarder::instance()->PrepostReportBegin(report, VLFavoGroup());

    // Until ffmpeg runs and pushes.
    FfmpegAccessHelper* helper = FfmpegAccessHelper::instance();
    const QDeadlineTimer deadline(20000);
    while (helper->process_id_ == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (helper->process_id_ == 0 || !helper->is_live_)
        return false;
    std::printf("ffmpeg-pid %lld\n", static_cast<long long>(helper->process_id_));
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // For the box of its crash reporter, which this program is too.
    SetCrashMessageObserver(RecordBox);
    InstallCrashHandler(argc, argv);

    ProbeApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QByteArray held = argc > 3 ? QByteArray(argv[3]) : QByteArray();
    const QByteArray kind = argv[1];
    void (*crash)() = CrashOf(kind);
    if (!crash)
        return 2;
    ServerSettings::instance().InstallCaCertificates();

    VoiceReportForm form;
    if (qstrcmp(argv[2], "live") == 0 && !StartLiveReport(&form))
        return 3;

    // From a running event loop, as a real crash would come.
    QTimer::singleShot(0, &app, [&app, crash, kind, held] {
        if (held == "allocator" && !HoldAllocatorLock()) {
            std::printf("the allocator's lock cannot be held here\n");
            std::fflush(stdout);
            _exit(4);
        }
        if (held == "events")
            app.HoldPostedEventLock();
        if (held == "loader")
            HoldLoaderLock(VL_BLOCKING_LIBRARY);
        if (kind.endsWith("-thread")) {
            std::thread(crash).detach();
        } else if (kind.endsWith("-nested")) {
            QEventLoop nested;
            QTimer::singleShot(10, &nested, crash);
            nested.exec();
        } else {
            crash();
        }
    });
    return app.exec();
}
