/*
 * Runs a node server as a child process and controls it by HTTP on the loopback address. Start
 * learns the ports and the CA file from one JSON line on the child's standard output, and the
 * other methods build on those values. Stream begins a run, and WaitForAcks then polls for its
 * result; both go through Call, as Connected does.
 */
#include "StreamServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QThread>
#include <QTimer>

StreamServer::~StreamServer()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.closeWriteChannel();  // the server ends with its stdin
        // A process still running after 3 s is killed; the second wait lets it finish before the
        // QProcess member is destroyed.
        if (!process_.waitForFinished(3000))
            process_.kill();
        process_.waitForFinished(3000);
    }
}

bool StreamServer::Start(const QString& state_dir)
{
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral("node"),
                   {QStringLiteral(VL_BENCH_CHAT_DIR) + QStringLiteral("/stream_server.js"), state_dir});
    if (!process_.waitForStarted(10000))
        return false;
    QElapsedTimer timer;
    timer.start();
    while (!process_.canReadLine() && timer.elapsed() < 30000)
        process_.waitForReadyRead(1000);
    // If no line came, parsing yields an empty object, both ports become 0 and the start counts as
    // failed.
    const QJsonObject ready = QJsonDocument::fromJson(process_.readLine()).object();
    port_ = ready.value(QStringLiteral("port")).toInt();
    control_port_ = ready.value(QStringLiteral("control_port")).toInt();
    ca_file_ = ready.value(QStringLiteral("ca_file")).toString();
    return port_ > 0 && control_port_ > 0;
}

QString StreamServer::Origin() const
{
    return QStringLiteral("https://127.0.0.1:") + QString::number(port_);
}

// Blocks the caller but runs a nested event loop, so signals and timers of this thread are still
// delivered meanwhile. A timeout or a reply that is not a JSON object gives an empty object, which
// the callers read as a count of 0 or as false.
QJsonObject StreamServer::Call(const QByteArray& method, const QString& path, const QJsonObject& body) const
{
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(control_port_).arg(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* reply = manager.sendCustomRequest(
        request, method, body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson());
    QEventLoop loop;
    // The loop is the timer's receiver, so a timer still pending when Call returns is dropped with
    // it.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    const QJsonObject result = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return result;
}

int StreamServer::Connected() const
{
    return Call("GET", QStringLiteral("/connected")).value(QStringLiteral("count")).toInt();
}

bool StreamServer::Stream(int count, int interval_ms, qint64 first_id) const
{
    return Call("POST", QStringLiteral("/stream"),
                {{QStringLiteral("count"), count},
                 {QStringLiteral("interval_ms"), interval_ms},
                 {QStringLiteral("first_id"), first_id}})
        .value(QStringLiteral("ok"))
        .toBool();
}

bool StreamServer::WaitForAcks(int count, int bound_ms, std::vector<qint64>* emit_ns,
                               std::vector<qint64>* ack_ns) const
{
    QElapsedTimer timer;
    timer.start();
    QJsonObject result;
    while (true) {
        result = Call("GET", QStringLiteral("/result"));
        if (result.value(QStringLiteral("acked")).toInt() >= count)
            break;
        if (timer.elapsed() > bound_ms)
            return false;
        // Without the pause, requests would follow each other back to back and load the server
        // while it streams.
        QThread::msleep(50);
    }
    emit_ns->clear();
    ack_ns->clear();
    // The times are sent as strings because a JSON number read as a double is exact only up to
    // 2^53.
    for (const QJsonValue& v : result.value(QStringLiteral("emit_ns")).toArray())
        emit_ns->push_back(v.toString().toLongLong());
    for (const QJsonValue& v : result.value(QStringLiteral("ack_ns")).toArray())
        ack_ns->push_back(v.toString().toLongLong());
    // Figures pairs emits with arrivals by index, so a list of another length is no use.
    return static_cast<int>(emit_ns->size()) == count;
}
