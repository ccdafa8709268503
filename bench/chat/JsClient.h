#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <vector>

// The JavaScript client of this benchmark (js_client.js): one node process
// for the whole run, as ours is one process, told line by line to connect,
// to expect a stream and to disconnect. Calls block with a bound.
class JsClient {
public:
    ~JsClient();

    bool Start(const QString& origin, const QString& ca_file);
    bool Connect();
    bool Disconnect();
    // The next `count` envelopes are one stream, with ids from `first_id` on.
    void Expect(int count, qint64 first_id);
    // Arrival times (monotonic clock, ns) of that stream by sequence number;
    // false unless all arrived within `bound_ms`.
    bool WaitForArrivals(int count, int bound_ms, std::vector<qint64>* arrival_ns);

private:
    void Send(const QByteArray& line);
    bool WaitForLine(const QString& key, int bound_ms, QJsonObject* line);

    QProcess process_;
};
