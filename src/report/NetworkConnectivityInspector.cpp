/*
 * Runs the ping program as a child process and turns what it prints into connectivity grades.
 * StartPing launches it, each read of its output leads to one UpdateConnectivityState, and
 * StopPing or the destructor ends it. The started, finished and error slots only log.
 */
#include "NetworkConnectivityInspector.h"

#include "ChildProcess.h"
#include "ExternalPrograms.h"
#include "common/Logging.h"

NetworkConnectivityInspector::NetworkConnectivityInspector(const QString& host) : host_(host) {}

NetworkConnectivityInspector::~NetworkConnectivityInspector()
{
    StopPing();
}

// ping_process_ holds one process, so a running ping has to be stopped before another is started.
void NetworkConnectivityInspector::StartPing()
{
    auto* process = new ChildProcess(this);
    ping_process_ = process;
    connect(process, &QProcess::started, this, &NetworkConnectivityInspector::OnPingStarted);
    connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &NetworkConnectivityInspector::OnPingFinished);
    connect(process, &QProcess::errorOccurred, this, &NetworkConnectivityInspector::OnPingErrorOccurred);
    connect(process, &QProcess::readyReadStandardOutput, this,
            &NetworkConnectivityInspector::OnReadyReadStandardOutput);
    // Linux's ping runs until it is stopped; -O reports the echoes that get
    // no answer, -n spares a name lookup per reply.
    process->start(PingProgram(), {QStringLiteral("-n"), QStringLiteral("-O"), host_}, QIODevice::ReadWrite);
}

void NetworkConnectivityInspector::StopPing()
{
    if (!ping_process_)
        return;
    QProcess* process = ping_process_;
    // Cleared first, so a second StopPing, such as the destructor's, finds nothing to do.
    ping_process_ = nullptr;
    // Its end is of no interest any more.
    process->disconnect(this);
    process->kill();
    // Not deleted at once, since a receiver of the grade may call StopPing while this process is
    // still emitting.
    process->deleteLater();
}

void NetworkConnectivityInspector::OnReadyReadStandardOutput()
{
    auto* process = qobject_cast<QProcess*>(sender());
    if (!process)
        return;
    // One read may hold several lines; they are graded together and give one signal.
    const QString output = QString::fromUtf8(process->readAllStandardOutput());
    emit UpdateConnectivityState(GradePingOutput(output));
}

void NetworkConnectivityInspector::OnPingStarted()
{
    qCDebug(lcReport).noquote() << "ping start, host: " << host_;
}

void NetworkConnectivityInspector::OnPingFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    qCDebug(lcReport) << "ping finished:" << exitCode << exitStatus << "host:" << host_;
}

void NetworkConnectivityInspector::OnPingErrorOccurred(QProcess::ProcessError error)
{
    qCDebug(lcReport) << "ping error:" << error << "host:" << host_;
}
