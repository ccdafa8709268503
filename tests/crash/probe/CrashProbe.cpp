// Crashes on purpose: `vl_crash_probe <kind> <live|idle>`. With "live" it
// first starts a real ffmpeg that would run for ever and marks a report as
// live, with a session for the API server of the settings. It prints
// "ffmpeg-pid <pid>" once ffmpeg runs and writes what the crash box showed to
// "crash-box.txt" (and a picture of it to $VL_CRASH_SCREENSHOT, if set).
#include "app/crash/CrashHandler.h"
#include "app/crash/CrashMessageBox.h"
#include "common/FfmpegAccessHelper.h"
#include "common/ServerSettings.h"
#include "model/VLUserInfo.h"
#include "network/NetworkManager.h"

#include <QApplication>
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

bool StartLiveReport(QProcess& ffmpeg)
{
    VLUserInfo session;
    session.sessionid = QStringLiteral("probe-session-id");
    session.csrftoken = QStringLiteral("probe-csrf-token");
    session.expiration_date = QDateTime::currentDateTime().addDays(1);
    NetworkManager::instance()->SetSessionCookies(session);

    ffmpeg.start(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("quiet"),
         QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("anullsrc"),
         QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    if (!ffmpeg.waitForStarted(10000))
        return false;
    FfmpegAccessHelper* helper = FfmpegAccessHelper::instance();
    helper->ffmpeg_process_ = &ffmpeg;
    helper->process_id_ = ffmpeg.processId();
    helper->is_live_ = true;
    helper->report_id_ = 4242;
    helper->survey_id_ = 777001;
    std::printf("ffmpeg-pid %lld\n", static_cast<long long>(ffmpeg.processId()));
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    InstallCrashHandler();

    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QByteArray kind = argv[1];
    void (*crash)() = CrashOf(kind);
    if (!crash)
        return 2;
    ServerSettings::instance().InstallCaCertificates();
    SetCrashMessageObserver(RecordBox);

    QProcess ffmpeg;
    if (qstrcmp(argv[2], "live") == 0 && !StartLiveReport(ffmpeg))
        return 3;

    // From a running event loop, as a real crash would come.
    QTimer::singleShot(0, &app, [crash, kind] {
        if (kind.endsWith("-thread"))
            std::thread(crash).detach();
        else
            crash();
    });
    return app.exec();
}
