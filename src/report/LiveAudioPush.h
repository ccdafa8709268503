#pragma once

#include "rules/AudioInputChoice.h"

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTextStream>
#include <QTimer>

// The presenter's voice pushed to the live server while a report with voice
// runs: ffmpeg captures the first usable audio input (a PulseAudio source)
// and pushes AAC audio at 64 kbit/s as FLV to the report's push address.
// Everything ffmpeg says goes to "ffmpeg.log" in the data folder; the push
// address is never written down, only its scheme and host. While the push
// should run, an ffmpeg that exits is started again after a short pause
// that grows while it keeps failing, but never once the process crashed
// (common/CrashFlag.h). Every start is recorded in FfmpegAccessHelper, so a
// crash can kill the current ffmpeg.
class LiveAudioPush : public QObject {
    Q_OBJECT

public:
    explicit LiveAudioPush(QObject* parent = nullptr);
    ~LiveAudioPush() override;

    // Starts pushing to the address. An address that is not an rtmp(s) or
    // http(s) URL (an empty one included) is refused: the report then runs
    // without sound, and the presenter is told so.
    void Start(const QString& push_address);
    // Stops the push and kills ffmpeg; its exit then starts nothing.
    void Stop();

    bool IsLive() const { return push_live_; }
    QProcess* ffmpeg_process() const { return ffmpeg_process_; }
    int NextRestartDelayMs() const { return restart_delay_ms_; }

    // Where ffmpeg.log lies: the client's log folder (common/LoggingFolder),
    // also ffmpeg's working folder.
    static QString LogFolder();
    static QString LogFilePath();

signals:
    // ffmpeg was started (or found no input to capture).
    void FfmpegStartAttempted();

private slots:
    void OnReadyReadStandardOutput();
    void OnReadyReadStandardError();
    void OnFFMPEGProcessStarted();
    void OnFFMPEGProcessFinished(int exit_code);
    void OnFFMPEGProcessErrorOccurred(QProcess::ProcessError error);

private:
    void StartFfmpegProcess();
    bool OpenLog();
    void WriteLog(const QString& line);
    // Logs the complete lines of what ffmpeg printed, masked; keeps the rest.
    void LogOutput(const QString& prefix, const QByteArray& bytes, bool flush);
    static QVector<AudioInputCandidate> AudioInputs();

    QString push_address_;
    bool push_live_ = false;
    QProcess* ffmpeg_process_ = nullptr;
    QFile log_file_;
    QTextStream log_stream_;
    QString pending_output_;
    QTimer restart_timer_;
    QElapsedTimer run_clock_;
    int restart_delay_ms_ = 0;
};
