#include "RunScriptTest.h"

#include "TestEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>
#include <QTest>

#include <csignal>

namespace {

constexpr int kQrcodeBoundMs = 90000;
constexpr int kStopBoundMs = 20000;

QString ClientExecutable()
{
    return vltest::BinaryDir() + QStringLiteral("/src/VLVezudiderorirIvovev");
}

// The client copies started for this run folder, found by the folder in their
// environment (a detached restart inherits it) and by their executable.
QList<qint64> ClientCopies(const QString& run_dir)
{
    const QByteArray wanted = "VL_RUN_DIR=" + QFile::encodeName(run_dir);
    const QString executable = QFileInfo(ClientExecutable()).canonicalFilePath();
    QList<qint64> pids;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() != executable)
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(wanted))
            pids << pid;
    }
    return pids;
}

// One grab of the whole virtual screen, decoded by zbarimg; empty when no code
// can be read (yet).
QString ReadQrcodeOffScreen(const QProcessEnvironment& display, const QString& shot)
{
    QFile::remove(shot);
    QProcess grab;
    grab.setProcessEnvironment(display);
    grab.start(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
         QStringLiteral("x11grab"), QStringLiteral("-i"), display.value(QStringLiteral("DISPLAY")),
         QStringLiteral("-frames:v"), QStringLiteral("1"), shot});
    if (!grab.waitForFinished(15000) || grab.exitCode() != 0)
        return QString();
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), shot});
    zbar.waitForFinished(15000);
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

bool PortAnswers(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    return socket.waitForConnected(1000);
}

}  // namespace

void RunScriptTest::FirstStartShowsReadableQrcode()
{
    const QString root = vltest::SandboxEnvironment::Current()->Root();
    const QString run_dir = root + QStringLiteral("/run");
    const QString display_file = root + QStringLiteral("/display");
    QVERIFY(!QFile::exists(run_dir));

    // xvfb-run gives the run an X server of its own, so no other test's window
    // can cover the login window; the shell writes down where it is. The
    // server must not reset when its last client leaves: the first start ends
    // right before its restarted copy connects, and a server in its reset
    // refuses that copy.
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VL_BUILD_DIR"), vltest::BinaryDir());
    env.insert(QStringLiteral("VL_RUN_DIR"), run_dir);
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.start(
        QStringLiteral("xvfb-run"),
        {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1920x1080x24 -noreset"),
         QStringLiteral("bash"), QStringLiteral("-c"),
         QStringLiteral("printf '%s\\n%s\\n' \"$DISPLAY\" \"$XAUTHORITY\" > \"$0\"; exec \"$1\" --no-build"),
         display_file, vltest::SourceDir() + QStringLiteral("/scripts/run")});
    QVERIFY(run.waitForStarted());
    auto stop_clients = [&] {
        for (qint64 pid : ClientCopies(run_dir))
            ::kill(static_cast<pid_t>(pid), SIGTERM);
    };

    QTRY_VERIFY_WITH_TIMEOUT(QFile(display_file).size() > 0, 20000);
    QFile display_lines(display_file);
    QVERIFY(display_lines.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = display_lines.readAll().split('\n');
    QVERIFY(lines.size() >= 2);
    QProcessEnvironment display = QProcessEnvironment::systemEnvironment();
    display.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(lines[0]));
    display.insert(QStringLiteral("XAUTHORITY"), QString::fromLocal8Bit(lines[1]));

    const QString ready_file = run_dir + QStringLiteral("/platform/ready.json");
    QTRY_VERIFY_WITH_TIMEOUT(QFile(ready_file).size() > 0, 20000);
    QFile ready_json(ready_file);
    QVERIFY(ready_json.open(QIODevice::ReadOnly));
    const QJsonObject ready = QJsonDocument::fromJson(ready_json.readAll()).object();
    const QString api_root = ready.value(QStringLiteral("api_root")).toString();
    const auto port = static_cast<quint16>(ready.value(QStringLiteral("port")).toInt());
    QVERIFY(!api_root.isEmpty());

    // The first start saves the scale factors and hands over to a restarted
    // copy; the code must come from a platform that is still up for that copy.
    const QString shot = root + QStringLiteral("/screen.png");
    QString code;
    QDeadlineTimer bound(kQrcodeBoundMs);
    while (code.isEmpty() && !bound.hasExpired() && run.state() == QProcess::Running) {
        code = ReadQrcodeOffScreen(display, shot);
        if (code.isEmpty())
            QTest::qWait(1000);
    }
    if (code.isEmpty())
        stop_clients();
    QVERIFY2(!code.isEmpty(), "no QR code could be read off the screen");
    QVERIFY2(code.startsWith(api_root) && code.contains(QStringLiteral("?id=")) &&
                 !code.endsWith(QStringLiteral("?id=")),
             qPrintable(code));
    QVERIFY2(QFile::exists(run_dir + QStringLiteral("/config/quenbit/WinSystemSeetings.conf")),
             "the first start did not save the scale factors");
    QVERIFY(PortAnswers(port));

    // The platform stops with the last copy, and the script with it.
    stop_clients();
    QVERIFY(run.waitForFinished(kStopBoundMs));
    QTRY_VERIFY_WITH_TIMEOUT(!PortAnswers(port), kStopBoundMs);
}
