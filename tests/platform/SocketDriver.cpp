/*
 * Runs a Node.js child process and talks to it in lines of JSON: commands go to its standard
 * input, reports come back on its standard output. Start has to succeed before a command is sent.
 * Reports drains what the process has written so far and then filters the whole list gathered
 * since the start, so callers see old reports again and can poll for a count.
 */
#include "SocketDriver.h"

#include "TestEnvironment.h"

#include <QJsonDocument>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QStandardPaths>

bool SocketDriver::Start()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("NODE_PATH"),
               vltest::SourceDir() + QStringLiteral("/tests/fakeplatform/node_modules"));
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(QStandardPaths::findExecutable(QStringLiteral("node")),
                   {vltest::SourceDir() + QStringLiteral("/tests/platform/sio-driver.js")});
    if (!process_.waitForStarted(10000))
        return false;
    // Up to 100 waits of 100 ms, about ten seconds in all; the wait ends early when output
    // arrives.
    for (int i = 0; i < 100 && Reports(QString(), QStringLiteral("ready")).isEmpty(); ++i)
        process_.waitForReadyRead(100);
    return !Reports(QString(), QStringLiteral("ready")).isEmpty();
}

SocketDriver::~SocketDriver()
{
    // End of input asks the child to finish by itself; it is killed only if it still runs after
    // three seconds.
    process_.closeWriteChannel();
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

void SocketDriver::Send(const QJsonObject& command)
{
    // Compact JSON holds no raw line break, so the newline marks the end of the command.
    process_.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    process_.waitForBytesWritten(3000);
}

void SocketDriver::Connect(const QString& id, const QString& url, const QString& path, const QString& ca_file,
                           const QString& cookie, bool reconnection)
{
    open_.append(id);
    Send({{QStringLiteral("cmd"), QStringLiteral("connect")},
          {QStringLiteral("id"), id},
          {QStringLiteral("url"), url},
          {QStringLiteral("path"), path},
          {QStringLiteral("ca"), ca_file},
          {QStringLiteral("cookie"), cookie},
          {QStringLiteral("reconnection"), reconnection}});
}

void SocketDriver::Emit(const QString& id, const QString& event, const QByteArray& binary_arg)
{
    Send({{QStringLiteral("cmd"), QStringLiteral("emit")},
          {QStringLiteral("id"), id},
          {QStringLiteral("event"), event},
          {QStringLiteral("binary_base64"), QString::fromLatin1(binary_arg.toBase64())}});
}

void SocketDriver::Close(const QString& id)
{
    open_.removeAll(id);
    Send({{QStringLiteral("cmd"), QStringLiteral("close")}, {QStringLiteral("id"), id}});
}

void SocketDriver::CloseAll()
{
    // Iterates over a copy, because Close removes ids from open_.
    const QStringList ids = open_;
    for (const QString& id : ids)
        Close(id);
}

void SocketDriver::ReadReports()
{
    pending_ += process_.readAllStandardOutput();
    output_ += QString::fromUtf8(process_.readAllStandardError());
    int end;
    // A line may arrive in pieces: an unfinished tail stays in pending_ until its newline comes.
    while ((end = pending_.indexOf('\n')) >= 0) {
        const QByteArray line = pending_.left(end);
        pending_.remove(0, end + 1);
        output_ += QString::fromUtf8(line) + QLatin1Char('\n');
        // A line that is no JSON object is stored as an empty object, which matches only when both
        // filters are empty.
        reports_.append(QJsonDocument::fromJson(line).object());
    }
}

QList<QJsonObject> SocketDriver::Reports(const QString& id, const QString& type)
{
    ReadReports();
    QList<QJsonObject> matching;
    for (const QJsonObject& r : reports_) {
        if ((id.isEmpty() || r.value(QStringLiteral("id")).toString() == id) &&
            (type.isEmpty() || r.value(QStringLiteral("type")).toString() == type))
            matching.append(r);
    }
    return matching;
}
