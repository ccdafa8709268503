#include "CrashReporter.h"

#include "CrashDumpNames.h"
#include "CrashMessageBox.h"
#include "CrashReporterChannel.h"
#include "EndReportRequest.h"
#include "common/Logging.h"
#include "common/ServerSettings.h"

#include <QApplication>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <memory>

namespace {

// The end request must not hold the box up for long when the server is dead.
const int kEndRequestTimeoutMs = 3000;

template <size_t size>
void Terminate(char (&text)[size])
{
    text[size - 1] = '\0';
}

void EndLiveReport(const LiveReportEnd& end)
{
    if (end.report_id == 0)
        return;
    if (end.request_size == 0 || end.request_size > sizeof(end.request)) {
        qCWarning(lcCrash) << "no end request was made ready for report" << end.report_id;
        return;
    }
    ServerSettings::instance().InstallCaCertificates();
    const int status =
        SendPreparedRequest(QString::fromUtf8(end.host), end.port,
                            QByteArray(end.request, int(end.request_size)), kEndRequestTimeoutMs);
    qCDebug(lcCrash) << "end of the live report sent, status:" << status;
}

// Whether the crashed process wrote its dump; false also when it is gone.
bool DumpWritten(int crashed)
{
    char said = 0;
    return ReadWhole(crashed, &said, 1) && said == kDumpWritten;
}

void ShowBox(int argc, char** argv, const CrashHandOver& hand_over)
{
    // The crashed process's screen, or none rather than a failure to start
    // where that screen cannot be reached.
    qputenv("QT_QPA_PLATFORM", QByteArray(hand_over.screen_platform) + ";offscreen");
    QApplication app(argc, argv);
    if (!CanShowCrashMessage())
        return;
    ShowCrashMessage(hand_over.report, [] { SendWhole(kReporterFd, &kBoxShown, 1); });
}

}  // namespace

bool IsCrashReporterCall(int argc, char** argv)
{
    return argc == 2 && std::strcmp(argv[1], kReporterArgument) == 0;
}

int RunCrashReporter(int argc, char** argv)
{
    const auto hand_over = std::make_unique<CrashHandOver>();
    if (!ReadWhole(kReporterFd, hand_over.get(), sizeof(CrashHandOver)))
        return 1;
    fcntl(kReporterFd, F_SETFD, FD_CLOEXEC);
    Terminate(hand_over->dump_name);
    Terminate(hand_over->screen_platform);
    Terminate(hand_over->end.host);
    Terminate(hand_over->report.exception_type);
    Terminate(hand_over->report.exception_text);

    {
        // The report first: the box may wait long for the user.
        QCoreApplication app(argc, argv);
        EndLiveReport(hand_over->end);
        if (DumpWritten(kReporterFd))
            AppendFrameNames(QString::fromLocal8Bit(hand_over->dump_name), hand_over->report);
    }
    if (hand_over->screen_platform[0])
        ShowBox(argc, argv, *hand_over);
    return 0;
}
