#include "CrashLiveReport.h"

#include "EndReportRequest.h"
#include "common/FfmpegAccessHelper.h"
#include "common/Logging.h"

#include <QProcess>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>

namespace {

// The end request must have left before the process ends, yet a dead server
// must not hold the exit up for long.
const int kEndRequestTimeoutMs = 3000;
const int kReapTimeoutMs = 1000;

// Killed, then reaped if it is still ours, so no push process outlives us.
void KillProcess(qint64 pid)
{
    ::kill(pid_t(pid), SIGKILL);
    const timespec step{0, 10 * 1000 * 1000};
    for (int waited = 0; waited < kReapTimeoutMs; waited += 10) {
        const pid_t reaped = ::waitpid(pid_t(pid), nullptr, WNOHANG);
        if (reaped != 0)
            return;  // reaped, or no longer our child to wait for
        nanosleep(&step, nullptr);
    }
}

}  // namespace

void EndLiveReportOnCrash()
{
    FfmpegAccessHelper* helper = FfmpegAccessHelper::instance();
    if (!helper->is_live_)
        return;
    helper->is_live_ = false;

    if (helper->report_id_ != 0) {
        const int status = SendEndReportLiveNow(helper->report_id_, kEndRequestTimeoutMs);
        qCDebug(lcCrash) << "end of the live report sent, status:" << status;
    }

    const qint64 pid = helper->ffmpeg_process_ ? helper->ffmpeg_process_->processId() : 0;
    if (pid > 0) {
        qCDebug(lcCrash) << "kill ffmpeg, process id: " << pid;
        KillProcess(pid);
    } else {
        qCWarning(lcCrash) << "ffmpeg process not found";
    }
}
