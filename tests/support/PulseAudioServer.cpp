/*
 * Runs a PulseAudio daemon by way of its command-line tools: Start launches it and polls pactl
 * until it answers, Stop asks it to exit. The daemon detaches, so no QProcess owns it; the
 * commands reach it through the runtime folder that Start puts into this process's environment.
 */
#include "PulseAudioServer.h"

#include "TestEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace vltest {

namespace {

// Gives the exit code, or -1 when the program did not start, crashed or overran its bound.
int Run(const QString& program, const QStringList& arguments, int timeout_ms)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForFinished(timeout_ms)) {
        process.kill();
        process.waitForFinished(1000);
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

}  // namespace

PulseAudioServer::PulseAudioServer()
{
    const QString root =
        SandboxEnvironment::Current() ? SandboxEnvironment::Current()->Root() : QDir::tempPath();
    runtime_dir_ = root + QStringLiteral("/pulse-runtime");
}

PulseAudioServer::~PulseAudioServer()
{
    Stop();
}

bool PulseAudioServer::Start()
{
    MakeRuntimeFolder(runtime_dir_);
    // Must precede the commands below, which inherit it.
    qputenv("XDG_RUNTIME_DIR", runtime_dir_.toLocal8Bit());
    // "-n" skips the default script, so only the two modules named here load; an idle time of -1
    // keeps the server up without clients.
    const int started = Run(QStringLiteral("pulseaudio"),
                            {QStringLiteral("--daemonize=yes"), QStringLiteral("--exit-idle-time=-1"),
                             QStringLiteral("-n"), QStringLiteral("--load=module-native-protocol-unix"),
                             QStringLiteral("--load=module-null-sink sink_name=vsink")},
                            10000);
    if (started != 0) {
        qWarning("pulseaudio did not start");
        return false;
    }
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (Run(QStringLiteral("pactl"), {QStringLiteral("info")}, 3000) == 0) {
            running_ = true;
            return true;
        }
        QThread::msleep(100);
    }
    qWarning("pulseaudio does not answer");
    Stop();
    return false;
}

void PulseAudioServer::Stop()
{
    Run(QStringLiteral("pulseaudio"), {QStringLiteral("--kill")}, 5000);
    running_ = false;
}

}  // namespace vltest
