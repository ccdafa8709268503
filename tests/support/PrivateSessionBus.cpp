/*
 * Runs a dbus-daemon and a Python secret store as child processes, with their socket,
 * configuration and state in one temporary folder. Service files go into that folder first, then
 * Start writes the configuration and reads the bus's address from the daemon's output. The store
 * is given that address in its environment, so Start has to succeed before StartSecretStore. Each
 * child reports that it is up by printing a line, which is what the start methods wait for.
 */
#include "PrivateSessionBus.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace vltest {
namespace {

// Milliseconds; bounds each wait for a child separately: to start, to print its first line and to
// end.
constexpr int kStartMs = 10000;

bool WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Reads the process's standard output until a line has arrived (bounded).
QByteArray FirstLine(QProcess& process)
{
    // Output may arrive in pieces, so it is gathered until a newline shows up. The 200 ms waits
    // let the loop notice the time limit or the end of the process. Text without a newline gives
    // an empty result, so half an address is not taken for a whole one.
    QByteArray output;
    QElapsedTimer waited;
    waited.start();
    while (!output.contains('\n') && waited.elapsed() < kStartMs && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(200);
        output += process.readAllStandardOutput();
    }
    return output.contains('\n') ? output.left(output.indexOf('\n')) : QByteArray();
}

void End(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    // Killed outright, then waited for, so that the same QProcess can be started again.
    process.kill();
    process.waitForFinished(kStartMs);
}

}  // namespace

PrivateSessionBus::PrivateSessionBus()
{
    // Made here because AddSilentService writes into it before Start, and the configuration names
    // it as the service folder.
    QDir(dir_.path()).mkpath(QStringLiteral("services"));
}

PrivateSessionBus::~PrivateSessionBus()
{
    // The store goes first, as it is a client of the bus; both end before dir_ removes the folder.
    End(store_);
    End(bus_);
}

bool PrivateSessionBus::AddSilentService(const QString& name)
{
    // The bus runs Exec when a call to the name arrives. sleep does not claim the name, so the
    // call stays pending.
    return WriteFile(dir_.filePath(QStringLiteral("services/") + name + QStringLiteral(".service")),
                     "[D-BUS Service]\nName=" + name.toUtf8() + "\nExec=/bin/sleep 10\n");
}

bool PrivateSessionBus::Start()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty() || !dir_.isValid()) {
        qWarning("PrivateSessionBus: dbus-daemon is not installed");
        return false;
    }
    const QByteArray dir = dir_.path().toUtf8();
    // The policy lets any client own any name and send to any destination. The start timeout of
    // 120000 ms keeps the bus from soon answering calls to a silent service with an error.
    const QByteArray config =
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
        "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig><type>session</type><listen>unix:path=" +
        dir + "/bus</listen><servicedir>" + dir +
        "/services</servicedir><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
        "<allow eavesdrop=\"true\"/><allow own=\"*\"/><allow user=\"*\"/></policy>"
        "<limit name=\"service_start_timeout\">120000</limit></busconfig>\n";
    if (!WriteFile(dir_.filePath(QStringLiteral("session.conf")), config))
        return false;
    // With --nofork the daemon stays the direct child of bus_, so killing bus_ ends it;
    // --print-address writes the line that FirstLine reads.
    bus_.start(daemon, {QStringLiteral("--config-file=") + dir_.filePath(QStringLiteral("session.conf")),
                        QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    if (!bus_.waitForStarted(kStartMs))
        return false;
    address_ = QString::fromUtf8(FirstLine(bus_).trimmed());
    if (address_.isEmpty())
        qWarning("PrivateSessionBus: the bus did not start: %s", bus_.readAllStandardError().constData());
    return !address_.isEmpty();
}

bool PrivateSessionBus::StartSecretStore(double delay_s)
{
    StopSecretStore();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    store_.setProcessEnvironment(environment);
    // Keeps error output apart, so it cannot spoil the comparison with "ready" and is there for
    // the warning.
    store_.setProcessChannelMode(QProcess::SeparateChannels);
    // Debian's interpreter, which has the D-Bus and GLib modules.
    store_.start(
        QStringLiteral("/usr/bin/python3"),
        {SourceDir() + QStringLiteral("/tests/support/secret_service.py"), QStringLiteral("--delay"),
         QString::number(delay_s), QStringLiteral("--state"), dir_.filePath(QStringLiteral("wallet.json"))});
    if (!store_.waitForStarted(kStartMs) || FirstLine(store_) != "ready") {
        qWarning("PrivateSessionBus: the secret store did not start: %s",
                 store_.readAllStandardError().constData());
        return false;
    }
    return true;
}

void PrivateSessionBus::StopSecretStore()
{
    End(store_);
}

QJsonObject PrivateSessionBus::SecretStoreContent() const
{
    QFile file(dir_.filePath(QStringLiteral("wallet.json")));
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    // A missing file, or text that is not a JSON object, gives an empty object.
    return QJsonDocument::fromJson(file.readAll()).object();
}

}  // namespace vltest
