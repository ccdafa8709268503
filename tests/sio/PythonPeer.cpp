/*
 * Runs the Python server as a child process and drives it with single lines of JSON over its stdin
 * and stdout. Launch starts it and reads the port from its first line; after that Run writes one
 * command and reads one answer, and the public calls pick their value out of that answer. The
 * waits block the calling thread up to a bound, so a silent server gives a warning and a default
 * value instead of a hang.
 */
#include "PythonPeer.h"

#include "TestCertificates.h"
#include "TestEnvironment.h"

#include <QDebug>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace {

// Launch spends this bound twice, on the start of the process and on its first line, so a failing
// start can take 40 seconds.
constexpr int kStartBoundMs = 20000;
constexpr int kAnswerBoundMs = 10000;
constexpr int kStopBoundMs = 5000;

// Debian's interpreter, which has Debian's python3-socketio.
const QString kPython = QStringLiteral("/usr/bin/python3");

}  // namespace

PythonPeer::~PythonPeer()
{
    Stop();
}

bool PythonPeer::Start()
{
    // A QProcess holds one process at a time, so a running server has to end first. There is no
    // port to keep, so Launch gets 0 and learns the real one from the server.
    Stop();
    return Launch(0);
}

bool PythonPeer::Restart()
{
    const quint16 port = port_;
    Stop();
    // port_ is 0 before the first launch and after one whose server reported no port. Restart then
    // fails, with the old server already stopped.
    return port != 0 && Launch(port);
}

bool PythonPeer::Launch(quint16 port)
{
    if (!dir_.isValid())
        return false;
    // Made once for the folder: a restarted server finds the same certificate. It is made for the
    // address that Origin() uses.
    if (!QFileInfo::exists(dir_.filePath(QStringLiteral("server.pem"))) &&
        !MakeServerCertificate(dir_.path(), QStringLiteral("IP:127.0.0.1"))) {
        qWarning() << "PythonPeer: openssl could not make the test certificate";
        return false;
    }
    const QString script = vltest::SourceDir() + QStringLiteral("/tests/sio/python_peer.py");
    // Appending keeps the log of the server before a Restart, which opens the same file.
    process_.setStandardErrorFile(dir_.filePath(QStringLiteral("peer.log")), QIODevice::Append);
    process_.start(kPython, {script, QStringLiteral("--cert"), dir_.filePath(QStringLiteral("server.pem")),
                             QStringLiteral("--key"), dir_.filePath(QStringLiteral("server.key")),
                             QStringLiteral("--port"), QString::number(port)});
    if (!process_.waitForStarted(kStartBoundMs)) {
        qWarning().noquote() << "PythonPeer: cannot start" << kPython << ":" << process_.errorString();
        return false;
    }
    QDeadlineTimer deadline(kStartBoundMs);
    // A wait may return with only part of a line, so canReadLine() is asked again each time. The
    // state check ends the loop early when the process dies.
    while (!process_.canReadLine() && process_.state() == QProcess::Running && !deadline.hasExpired())
        process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    // A missing or unreadable line gives an empty object and so port 0, which lets one check below
    // cover every way the first line can fail.
    port_ = static_cast<quint16>(
        QJsonDocument::fromJson(process_.readLine()).object().value(QStringLiteral("port")).toInt());
    if (port_ == 0) {
        qWarning().noquote() << "PythonPeer: the server did not start (is python3-socketio installed? "
                                "scripts/install-deps installs it); its log:\n"
                             << LogTail();
        Stop();
        return false;
    }
    return true;
}

void PythonPeer::Stop()
{
    // Lets Start, Restart and the destructor call this whether or not a server is running.
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.closeWriteChannel();  // the server ends when its stdin closes
    if (!process_.waitForFinished(kStopBoundMs)) {
        process_.kill();
        // Waits again after the kill, so that the process is collected and process_ can be started
        // anew.
        process_.waitForFinished(kStopBoundMs);
    }
}

QString PythonPeer::Origin() const
{
    return QStringLiteral("https://127.0.0.1:") + QString::number(port_);
}

QString PythonPeer::CaFile() const
{
    return dir_.filePath(QStringLiteral("ca.pem"));
}

QString PythonPeer::LogTail() const
{
    QFile log(dir_.filePath(QStringLiteral("peer.log")));
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    // Only the last 4000 bytes, as the file grows over restarts.
    return QString::fromUtf8(log.readAll().right(4000));
}

QJsonValue PythonPeer::Run(const QJsonObject& command)
{
    // Compact JSON has no raw line breaks, so the '\n' marks the end of the command.
    process_.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    const QJsonValue answer = ReadAnswer();
    // An answer with an "error" key is reported but still returned. The callers do not find their
    // own key in it and fall back to their default.
    if (answer.isUndefined() || answer.toObject().contains(QStringLiteral("error")))
        qWarning().noquote() << "PythonPeer: command" << command.value(QStringLiteral("op")).toString() << "failed:"
                             << QJsonDocument(answer.toObject()).toJson(QJsonDocument::Compact) << "\n"
                             << LogTail();
    return answer;
}

QJsonValue PythonPeer::ReadAnswer()
{
    QDeadlineTimer deadline(kAnswerBoundMs);
    while (!process_.canReadLine() && process_.state() == QProcess::Running && !deadline.hasExpired())
        process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    // The server may have written its answer and then ended, so a complete line counts even if the
    // loop stopped because the process was gone.
    if (!process_.canReadLine())
        return QJsonValue(QJsonValue::Undefined);
    const QJsonDocument doc = QJsonDocument::fromJson(process_.readLine());
    if (doc.isArray())
        return doc.array();
    if (doc.isObject())
        return doc.object();
    return QJsonValue(QJsonValue::Undefined);
}

void PythonPeer::Serve(const QString& nsp, bool refuse)
{
    Run({{QStringLiteral("op"), QStringLiteral("serve")},
         {QStringLiteral("nsp"), nsp},
         {QStringLiteral("refuse"), refuse}});
}

QList<QJsonObject> PythonPeer::Connects(const QString& nsp)
{
    QList<QJsonObject> calls;
    for (const QJsonValue& call :
         Run({{QStringLiteral("op"), QStringLiteral("connects")}, {QStringLiteral("nsp"), nsp}}).toArray())
        calls.append(call.toObject());
    return calls;
}

int PythonPeer::Connected(const QString& nsp)
{
    // -1 tells a failed command from a true count of 0. Emit and Drop do the same.
    return Run({{QStringLiteral("op"), QStringLiteral("connected")}, {QStringLiteral("nsp"), nsp}})
        .toObject()
        .value(QStringLiteral("count"))
        .toInt(-1);
}

QJsonArray PythonPeer::Events(const QString& nsp)
{
    // A failed command gives an empty array here, which only the warning from Run sets apart from
    // no events.
    return Run({{QStringLiteral("op"), QStringLiteral("events")}, {QStringLiteral("nsp"), nsp}}).toArray();
}

int PythonPeer::Emit(const QString& nsp, const QString& event, const QByteArray& binary_arg)
{
    // JSON text cannot hold arbitrary bytes, so the argument travels as base64, which is plain
    // ASCII and survives the Latin-1 conversion.
    return Run({{QStringLiteral("op"), QStringLiteral("emit")},
                {QStringLiteral("nsp"), nsp},
                {QStringLiteral("event"), event},
                {QStringLiteral("binary_base64"), QString::fromLatin1(binary_arg.toBase64())}})
        .toObject()
        .value(QStringLiteral("delivered"))
        .toInt(-1);
}

int PythonPeer::Drop(const QString& nsp, bool close_transport)
{
    return Run({{QStringLiteral("op"), QStringLiteral("drop")},
                {QStringLiteral("nsp"), nsp},
                {QStringLiteral("close_transport"), close_transport}})
        .toObject()
        .value(QStringLiteral("dropped"))
        .toInt(-1);
}
