/*
 * Keeps ffmpeg running as a child process for as long as push_live_ is set. Start checks the
 * address and calls StartFfmpegProcess, which picks an audio input, connects the slots and
 * launches ffmpeg, whose output the slots write to the log. When the current process finishes
 * while push_live_ holds, restart_timer_ leads back to StartFfmpegProcess. The slots ask sender()
 * which process they serve, because a killed one may still report after a newer one has become
 * ffmpeg_process_.
 */
#include "LiveAudioPush.h"

#include "AudioInputList.h"
#include "ChildProcess.h"
#include "ExternalPrograms.h"
#include "common/ClientPlugin.h"
#include "common/CrashFlag.h"
#include "common/FfmpegAccessHelper.h"
#include "common/Logging.h"
#include "common/LoggingFolder.h"
#include "rules/LivePushCommand.h"
#include "widgets/MessageBoxForm.h"

#include <QDir>
#include <QMetaEnum>

namespace {

const QString kTextNoAudioInput = QStringLiteral("没有检测到有效的音频输入设备");
const QString kTextNoPushAddress = QStringLiteral("没有获取到有效的推流地址，本次报告没有声音");

}  // namespace

LiveAudioPush::LiveAudioPush(QObject* parent) : QObject(parent)
{
    restart_timer_.setSingleShot(true);
    connect(&restart_timer_, &QTimer::timeout, this, [this]() {
        // Tested when the timer fires, not when it is armed: the process may have crashed during
        // the wait.
        if (push_live_ && !ProcessCrashed())
            StartFfmpegProcess();
    });
}

LiveAudioPush::~LiveAudioPush()
{
    push_live_ = false;
    FfmpegAccessHelper* helper = FfmpegAccessHelper::instance();
    // The processes are children: they end with this object, without calling
    // back into it.
    for (QProcess* process : findChildren<QProcess*>(QString(), Qt::FindDirectChildrenOnly)) {
        process->disconnect(this);
        // The helper outlives this object, so an entry left here would point to a deleted process.
        // The comparison spares an entry that belongs to another one.
        if (helper->ffmpeg_process_ == process) {
            helper->ffmpeg_process_ = nullptr;
            helper->process_id_ = 0;
        }
        process->kill();
    }
    if (log_file_.isOpen())
        log_file_.close();
}

QString LiveAudioPush::LogFolder()
{
    return ::LogFolder();
}

QString LiveAudioPush::LogFilePath()
{
    return LogFolder() + QStringLiteral("/ffmpeg.log");
}

// A refused address returns before push_live_ is set, so nothing is launched and no restart can
// follow.
void LiveAudioPush::Start(const QString& push_address)
{
    qCDebug(lcReport).noquote() << "live push to" << MaskedPushAddress(push_address);
    if (!IsTrustedPushAddress(push_address)) {
        qCWarning(lcReport) << "the push address is not an rtmp(s) or http(s) address; no live push";
        if (OpenLog())
            WriteLog(QStringLiteral("[ffmpeg] refused push address: ") + MaskedPushAddress(push_address));
        MessageBoxForm::PostToast(kTextNoPushAddress);
        return;
    }
    push_address_ = push_address;
    push_live_ = true;
    // A new push does not inherit the delay that an earlier one had reached.
    restart_delay_ms_ = 0;
    StartFfmpegProcess();
}

// ffmpeg_process_ keeps its value here: the finish that follows the kill reaches
// OnFFMPEGProcessFinished, which clears it, deletes the object and, finding push_live_ false, arms
// no restart.
void LiveAudioPush::Stop()
{
    if (!push_live_)
        return;
    push_live_ = false;
    // ffmpeg may already have exited and be waiting for its restart, with no process left to kill.
    restart_timer_.stop();
    FfmpegAccessHelper::instance()->ffmpeg_process_ = nullptr;
    if (ffmpeg_process_)
        ffmpeg_process_->kill();
}

// Opens the file once and keeps it open, so each restart can call this again. Append mode keeps
// the lines of earlier runs. After a failure WriteLog drops its lines and the push goes on without
// a log.
bool LiveAudioPush::OpenLog()
{
    if (log_file_.isOpen())
        return true;
    QDir().mkpath(LogFolder());
    log_file_.setFileName(LogFilePath());
    if (!log_file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        qCWarning(lcReport) << "ffmpeg.log cannot be opened:" << log_file_.errorString();
        return false;
    }
    log_stream_.setDevice(&log_file_);
    log_stream_.setCodec("UTF-8");
    return true;
}

void LiveAudioPush::WriteLog(const QString& line)
{
    if (log_file_.isOpen())
        log_stream_ << line << Qt::endl;
}

// The plugin is looked up on the first call only; a failed load is remembered too, and later calls
// then return an empty list without another try.
QVector<AudioInputCandidate> LiveAudioPush::AudioInputs()
{
    // No plugin: no input, as on a system without any.
    static AudioInputList* const list = qobject_cast<AudioInputList*>(
        LoadClientPlugin(QStringLiteral(VL_AUDIO_INPUTS_PLUGIN_FILE), VL_AUDIO_INPUT_LIST_IID));
    return list ? list->PulseAudioInputs() : QVector<AudioInputCandidate>();
}

// Every run, first or repeated, gets its own process object, registered before it starts so that
// the slots can tell it from older ones.
void LiveAudioPush::StartFfmpegProcess()
{
    auto* process = new ChildProcess(this);
    ffmpeg_process_ = process;
    FfmpegAccessHelper::instance()->ffmpeg_process_ = process;
    connect(process, &QProcess::readyReadStandardOutput, this, &LiveAudioPush::OnReadyReadStandardOutput);
    connect(process, &QProcess::readyReadStandardError, this, &LiveAudioPush::OnReadyReadStandardError);
    connect(process, &QProcess::started, this, &LiveAudioPush::OnFFMPEGProcessStarted);
    connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &LiveAudioPush::OnFFMPEGProcessFinished);
    connect(process, &QProcess::errorOccurred, this, &LiveAudioPush::OnFFMPEGProcessErrorOccurred);
    // ffmpeg writes its messages to standard error; merged, they arrive through the standard
    // output slot.
    process->setProcessChannelMode(QProcess::MergedChannels);
    // Comes before setWorkingDirectory because it also creates that folder.
    OpenLog();
    process->setWorkingDirectory(LogFolder());

    const QVector<AudioInputCandidate> inputs = AudioInputs();
    for (const AudioInputCandidate& input : inputs)
        qCDebug(lcReport).noquote() << input.name;
    const AudioInputChoice choice = ChooseAudioInput(inputs);
    for (const QString& line : choice.log_lines)
        WriteLog(line);

    if (choice.chosen < 0) {
        WriteLog(kTextNoAudioInput);
        emit FfmpegStartAttempted();
        // Posted: the report's begin, or the restart, goes on meanwhile.
        MessageBoxForm::PostToast(kTextNoAudioInput);
        return;
    }
    const QString program = FfmpegProgram();
    // This text is for the logs only. start() gets the arguments as a list, so no shell splits or
    // expands them.
    const QString command_line = LivePushCommandLine(program, choice.name, push_address_);
    qCDebug(lcReport).noquote() << "command: " << command_line;
    WriteLog(QStringLiteral("command: ") + command_line);
    // OnFFMPEGProcessFinished reads this clock as the length of the run.
    run_clock_.start();
    process->start(program, LivePushArguments(choice.name, push_address_), QIODevice::ReadWrite);
    emit FfmpegStartAttempted();
}

// Output arrives in pieces cut anywhere, so it is collected and logged up to the last line end.
// With "size=1\rsize=2" pending, the "\r" is at index 6: "size=1" is logged and "size=2" waits.
// Masking whole lines also catches an address split between two reads.
void LiveAudioPush::LogOutput(const QString& prefix, const QByteArray& bytes, bool flush)
{
    pending_output_ += QString::fromUtf8(bytes);
    // ffmpeg ends its progress lines with "\r".
    int end = -1;
    for (int i = pending_output_.size() - 1; i >= 0; --i) {
        if (pending_output_.at(i) == QLatin1Char('\n') || pending_output_.at(i) == QLatin1Char('\r')) {
            end = i;
            break;
        }
    }
    // A finished process completes no more lines, so the rest is logged as it is and the buffer is
    // empty for the next run.
    if (flush)
        end = pending_output_.size() - 1;
    if (end < 0)
        return;
    const QString complete = pending_output_.left(end + 1).trimmed();
    pending_output_.remove(0, end + 1);
    if (!complete.isEmpty())
        WriteLog(prefix + MaskPushAddressIn(complete, push_address_));
}

void LiveAudioPush::OnReadyReadStandardOutput()
{
    auto* process = qobject_cast<QProcess*>(sender());
    if (process)
        LogOutput(QStringLiteral("[ffmpeg] standard output: "), process->readAllStandardOutput(), false);
}

void LiveAudioPush::OnReadyReadStandardError()
{
    // The channels are merged, so this rarely carries anything.
    auto* process = qobject_cast<QProcess*>(sender());
    if (!process)
        return;
    const QString text = MaskPushAddressIn(QString::fromUtf8(process->readAllStandardError()), push_address_);
    qCDebug(lcReport).noquote() << "[ffmpeg] standard error: " << text;
    WriteLog(QStringLiteral("[ffmpeg] standard error: ") + text);
}

void LiveAudioPush::OnFFMPEGProcessStarted()
{
    auto* process = qobject_cast<QProcess*>(sender());
    if (!process)
        return;
    qCDebug(lcReport) << "[ffmpeg] started, process id: " << process->processId();
    WriteLog(QStringLiteral("[ffmpeg] started"));
    if (process == ffmpeg_process_)
        FfmpegAccessHelper::instance()->process_id_ = process->processId();
}

void LiveAudioPush::OnFFMPEGProcessFinished(int exit_code)
{
    auto* process = qobject_cast<QProcess*>(sender());
    if (process)
        LogOutput(QStringLiteral("[ffmpeg] standard output: "), process->readAllStandardOutput(), true);
    qCDebug(lcReport) << "[ffmpeg] exit: " << exit_code;
    WriteLog(QStringLiteral("[ffmpeg] exit: ") + QString::number(exit_code));
    FfmpegAccessHelper* helper = FfmpegAccessHelper::instance();
    helper->process_id_ = 0;
    if (helper->ffmpeg_process_ == process)
        helper->ffmpeg_process_ = nullptr;
    // Noted before the pointer is cleared. After a Stop and a quick Start the killed process
    // finishes while a newer one is current, and must not arm a restart.
    const bool current = process == ffmpeg_process_;
    if (current)
        ffmpeg_process_ = nullptr;
    // Deleted later, because the process is still emitting the signal that this slot answers.
    if (process)
        process->deleteLater();
    // After a crash the handler killed ffmpeg, and the server is told the
    // report ended: nothing may push the microphone again.
    if (!current || !push_live_ || ProcessCrashed())
        return;
    // The "::" is needed: the member getter of the same name hides the free function here.
    restart_delay_ms_ = ::NextRestartDelayMs(restart_delay_ms_, run_clock_.elapsed());
    qCDebug(lcReport) << "[ffmpeg] starting again in" << restart_delay_ms_ << "ms";
    restart_timer_.start(restart_delay_ms_);
}

void LiveAudioPush::OnFFMPEGProcessErrorOccurred(QProcess::ProcessError error)
{
    qCDebug(lcReport) << "[ffmpeg] error: "
                      << QMetaEnum::fromType<QProcess::ProcessError>().valueToKey(error);
    WriteLog(QStringLiteral("[ffmpeg] error: ") + QString::number(int(error)));
}
