#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <vector>

// The node stream server of this benchmark (stream_server.js), started and
// stopped with this object; control calls block with a bound.
class StreamServer {
public:
    ~StreamServer();

    bool Start(const QString& state_dir);
    QString Origin() const;
    QString CaFile() const { return ca_file_; }

    int Connected() const;
    // Envelopes with activity, comment and like ids from `first_id` on.
    bool Stream(int count, int interval_ms, qint64 first_id) const;
    // Emit and acknowledgement times (monotonic clock, ns) of the last stream;
    // false until every envelope has been acknowledged or `bound_ms` passed.
    bool WaitForAcks(int count, int bound_ms, std::vector<qint64>* emit_ns,
                     std::vector<qint64>* ack_ns) const;

private:
    QJsonObject Call(const QByteArray& method, const QString& path, const QJsonObject& body = {}) const;

    QProcess process_;
    int port_ = 0;
    int control_port_ = 0;
    QString ca_file_;
};
