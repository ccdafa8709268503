#pragma once

#include "rules/ConnectivityGrade.h"

#include <QObject>
#include <QProcess>
#include <QString>

// Measures how well the computer reaches a host while a report is live: runs
// the ping program against it without end and grades every piece of output
// it prints (a reply time, or none). Knows nothing of who shows the grade.
class NetworkConnectivityInspector : public QObject {
    Q_OBJECT

public:
    explicit NetworkConnectivityInspector(const QString& host);
    ~NetworkConnectivityInspector() override;

    // Starts the endless ping: numeric output, and a line for every echo
    // that goes unanswered, so a silent host grades as NoReply too.
    void StartPing();
    // Kills the ping, if one runs.
    void StopPing();

    QString host() const { return host_; }
    QProcess* ping_process() const { return ping_process_; }

signals:
    void UpdateConnectivityState(NetworkConnectivityState state);

private slots:
    void OnPingStarted();
    void OnPingFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void OnPingErrorOccurred(QProcess::ProcessError error);
    void OnReadyReadStandardOutput();

private:
    QString host_;
    QProcess* ping_process_ = nullptr;
};
