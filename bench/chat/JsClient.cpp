/*
 * Drives a node child process through its standard streams: each command goes out as one text
 * line, and answers come back as JSON objects, one per line, told apart by a key. Start has to
 * succeed first, and Expect is sent before the stream whose arrivals WaitForArrivals collects.
 */
#include "JsClient.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>

JsClient::~JsClient()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.closeWriteChannel();  // it ends with its stdin
    if (!process_.waitForFinished(10000))
        process_.kill();
    process_.waitForFinished(3000);
}

bool JsClient::Start(const QString& origin, const QString& ca_file)
{
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral("node"),
                   {QStringLiteral(VL_BENCH_CHAT_DIR) + QStringLiteral("/js_client.js"), origin, ca_file});
    return process_.waitForStarted(10000);
}

bool JsClient::Connect()
{
    Send("connect");
    return WaitForLine(QStringLiteral("connected"), 30000, nullptr);
}

bool JsClient::Disconnect()
{
    Send("disconnect");
    return WaitForLine(QStringLiteral("disconnected"), 30000, nullptr);
}

void JsClient::Expect(int count, qint64 first_id)
{
    Send("expect " + QByteArray::number(count) + ' ' + QByteArray::number(first_id));
}

bool JsClient::WaitForArrivals(int count, int bound_ms, std::vector<qint64>* arrival_ns)
{
    QJsonObject line;
    if (!WaitForLine(QStringLiteral("arrivals"), bound_ms, &line))
        return false;
    // A sequence number that the reply leaves out keeps 0, which Figures rejects as a missing
    // time.
    arrival_ns->assign(static_cast<size_t>(count), 0);
    for (const QJsonValue& arrival : line.value(QStringLiteral("arrivals")).toArray()) {
        const int seq = arrival.toArray().at(0).toInt();
        if (seq >= 0 && seq < count)
            (*arrival_ns)[static_cast<size_t>(seq)] = arrival.toArray().at(1).toString().toLongLong();
    }
    return true;
}

void JsClient::Send(const QByteArray& line)
{
    process_.write(line + '\n');
    process_.waitForBytesWritten(10000);
}

// Lines without the key are read and dropped, so answers have to be awaited in the order they are
// sent.
bool JsClient::WaitForLine(const QString& key, int bound_ms, QJsonObject* line)
{
    const QDeadlineTimer deadline(bound_ms);
    while (!deadline.hasExpired()) {
        // Buffered lines are used up before the state check, so an answer written just before the
        // process ended is still found.
        while (process_.canReadLine()) {
            const QJsonObject read = QJsonDocument::fromJson(process_.readLine()).object();
            if (read.contains(key)) {
                if (line)
                    *line = read;
                return true;
            }
        }
        if (process_.state() == QProcess::NotRunning)
            return false;
        // With 400 ms left this waits at most 400 ms, with 5000 ms left 1000 ms, before looking
        // again.
        process_.waitForReadyRead(int(qMin<qint64>(1000, qMax<qint64>(1, deadline.remainingTime()))));
    }
    return false;
}
