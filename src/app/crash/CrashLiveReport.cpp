#include "CrashLiveReport.h"

#include "CrashTextWriter.h"
#include "EndReportRequest.h"
#include "common/FfmpegAccessHelper.h"
#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "model/VLReport.h"

#include <QProcess>

#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <cstring>
#include <ctime>

namespace {

const int kReapTimeoutMs = 1000;

// Taken on the GUI thread before any crash: a first call of instance() in a
// crash would construct it.
std::atomic<FfmpegAccessHelper*> live_state{nullptr};

// The end requests of the two reports that began last, so a begin that the
// report form refuses while another report is live leaves the live one's.
// A slot's id is 0 while it is being written: a crash on another thread then
// takes nothing rather than half a request.
struct PreparedEnd {
    std::atomic<int64_t> report_id{0};
    LiveReportEnd end;
};
PreparedEnd prepared[2];
int next_prepared = 0;  // GUI thread

void PrepareEnd(qint64 report_id)
{
    QString host;
    quint16 port = 0;
    QByteArray request;
    if (report_id == 0 || !BuildEndReportLiveRequest(report_id, &host, &port, &request))
        return;
    const QByteArray host_name = host.toUtf8();
    PreparedEnd& slot = prepared[next_prepared];
    if (size_t(request.size()) > sizeof(slot.end.request) ||
        size_t(host_name.size()) >= sizeof(slot.end.host)) {
        qCWarning(lcCrash) << "the end request of report" << report_id << "is too long to keep for a crash";
        return;
    }
    next_prepared = (next_prepared + 1) % 2;
    slot.report_id = 0;
    std::memcpy(slot.end.host, host_name.constData(), size_t(host_name.size()));
    slot.end.host[host_name.size()] = '\0';
    slot.end.port = port;
    std::memcpy(slot.end.request, request.constData(), size_t(request.size()));
    slot.end.request_size = uint32_t(request.size());
    slot.report_id = report_id;
}

// Reaped if it is still ours, so no push process outlives us.
void Reap(pid_t pid)
{
    const timespec step{0, 10 * 1000 * 1000};
    for (int waited = 0; waited < kReapTimeoutMs; waited += 10) {
        if (::waitpid(pid, nullptr, WNOHANG) != 0)
            return;  // reaped, or no longer our child to wait for
        nanosleep(&step, nullptr);
    }
}

}  // namespace

void PrepareLiveReportEnds()
{
    live_state = FfmpegAccessHelper::instance();
    SignalForwarder* hub = SignalForwarder::instance();
    const auto prepare = [](const VLReport& report, const VLFavoGroup&) { PrepareEnd(report.id); };
    QObject::connect(hub, &SignalForwarder::ReportBegin, hub, prepare);
    QObject::connect(hub, &SignalForwarder::PrepostReportBegin, hub, prepare);
}

bool TakeLiveReportOnCrash(LiveReportEnd& end)
{
    FfmpegAccessHelper* state = live_state.load();
    if (!state || !state->is_live_)
        return false;
    state->is_live_ = false;
    end.report_id = state->report_id_;
    end.ffmpeg_pid = state->ffmpeg_process_ ? state->ffmpeg_process_->processId() : 0;
    end.request_size = 0;
    for (PreparedEnd& slot : prepared) {
        if (end.report_id == 0 || slot.report_id.load() != end.report_id)
            continue;
        std::memcpy(end.host, slot.end.host, sizeof(end.host));
        end.port = slot.end.port;
        end.request_size = slot.end.request_size;
        std::memcpy(end.request, slot.end.request, end.request_size);
        if (slot.report_id.load() != end.report_id)
            end.request_size = 0;  // written again meanwhile
        break;
    }
    return true;
}

void KillFfmpegOnCrash(const LiveReportEnd& end)
{
    if (end.ffmpeg_pid <= 0) {
        WriteCrashLogLine("ffmpeg process not found");
        return;
    }
    WriteCrashLogLine("kill ffmpeg, process id: ", end.ffmpeg_pid);
    ::kill(pid_t(end.ffmpeg_pid), SIGKILL);
    Reap(pid_t(end.ffmpeg_pid));
}
