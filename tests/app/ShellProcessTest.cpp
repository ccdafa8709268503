/*
 * Runs the probe program as real processes to test the single instance rule and the restarts that
 * apply new scale factors. Each case gets its own temporary folder for settings, sockets and the
 * event log, and the probes are pointed at it through their environment. The probes append their
 * events to the log, and the cases poll it through Events and Pids, since a restarted copy is not
 * a child of the test and can be observed only that way. At the end, cleanup uses the same log to
 * find and kill what still runs.
 */
#include "ShellProcessTest.h"

#include "TestEnvironment.h"
#include "app/ScaleFactors.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <sys/types.h>
#include <csignal>

namespace {

// The upper bound of a single wait; a wait ends as soon as its condition holds.
const int kWaitMs = 20000;

QString ProbePath()
{
    return QStringLiteral(VL_SHELL_PROBE);
}

// Running, and not a zombie waiting to be reaped.
bool Alive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The process name stands in parentheses and may itself contain one, so the last one is taken.
    // The state letter follows after a space: in "42 (probe) Z 1" the parenthesis is at 9 and the
    // state at 11.
    const int end_of_name = line.lastIndexOf(')');
    return end_of_name > 0 && line.size() > end_of_name + 2 && line.at(end_of_name + 2) != 'Z';
}

}  // namespace

void ShellProcessTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QDir(dir_->path()).mkpath(QStringLiteral("config"));
    QDir(dir_->path()).mkpath(QStringLiteral("tmp"));
    // The user's own runtime folder.
    QVERIFY(vltest::MakeRuntimeFolder(dir_->filePath(QStringLiteral("runtime"))));
}

void ShellProcessTest::cleanup()
{
    // Every probe this case started, restarted copies included, is ended by id.
    for (const Event& event : Events()) {
        // The check skips processes that have already ended, whose ids must not be signalled.
        if (event.name == QLatin1String("start") && Alive(event.pid))
            ::kill(pid_t(event.pid), SIGKILL);
    }
    // Last, because the log that names the processes lies in this folder.
    dir_.reset();
}

// The configuration, temporary and runtime folders all lead into the case's own folder, so probes
// of one case share settings and socket with each other but not with the user's session or another
// case.
QProcessEnvironment ShellProcessTest::Environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_->filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("TMPDIR"), dir_->filePath(QStringLiteral("tmp")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_->filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("VL_PROBE_LOG"), dir_->filePath(QStringLiteral("events.log")));
    // Values inherited from the shell that runs the tests would make the first start look like one
    // that is already scaled or restarted.
    environment.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
    environment.remove(QStringLiteral("VL_SCALE_FACTOR_RESTARTS"));
    return environment;
}

// Writes the file the probe opens through its XDG_CONFIG_HOME. The settings object is destroyed on
// return, so the values are on disk before a probe is started.
void ShellProcessTest::SaveFactors(const QStringList& factors) const
{
    QSettings settings(dir_->filePath(QStringLiteral("config/quenbit/WinSystemSeetings.conf")),
                       QSettings::IniFormat);
    for (int i = 0; i < factors.size(); ++i)
        settings.setValue(QStringLiteral("WinScaleFactorList/DISPLAY_%1").arg(i), factors.at(i));
}

QStringList ShellProcessTest::SavedFactors() const
{
    QSettings settings(dir_->filePath(QStringLiteral("config/quenbit/WinSystemSeetings.conf")),
                       QSettings::IniFormat);
    return ReadScaleFactors(settings);
}

QList<ShellProcessTest::Event> ShellProcessTest::Events() const
{
    QList<Event> events;
    // No folder exists outside init and cleanup, and no log before a probe has written its first
    // event; both count as no events.
    if (!dir_)
        return events;
    QFile file(dir_->filePath(QStringLiteral("events.log")));
    if (!file.open(QIODevice::ReadOnly))
        return events;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // A line holds the process id, the event and an optional detail: "4711 state 8" gives id
        // 4711, name "state" and detail "8". The empty piece after the last line break has fewer
        // than two parts and is skipped.
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() < 2)
            continue;
        events.append({parts.at(0).toLongLong(), QString::fromUtf8(parts.at(1)),
                       parts.size() > 2 ? QString::fromUtf8(parts.at(2)) : QString()});
    }
    return events;
}

// Gives one id per logged event, in log order, so the size counts events and a process that logs
// the same event twice appears twice.
QList<qint64> ShellProcessTest::Pids(const QString& event) const
{
    QList<qint64> pids;
    for (const Event& e : Events()) {
        if (e.name == event)
            pids.append(e.pid);
    }
    return pids;
}

// Waits for the started process alone, not for a copy it starts in turn. Returns its exit code, or
// -1 when it did not start, crashed or had to be killed after the wait.
int ShellProcessTest::RunProbe(const QProcessEnvironment& environment)
{
    QProcess probe;
    probe.setProcessEnvironment(environment);
    // Appended, because several probes of a case write to the same file.
    probe.setStandardOutputFile(dir_->filePath(QStringLiteral("output.log")), QIODevice::Append);
    probe.setStandardErrorFile(dir_->filePath(QStringLiteral("output.log")), QIODevice::Append);
    probe.start(ProbePath(), QStringList());
    if (!probe.waitForFinished(kWaitMs)) {
        probe.kill();
        probe.waitForFinished();
        return -1;
    }
    return probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
}

qint64 ShellProcessTest::StartProbe(const QProcessEnvironment& environment)
{
    // Started detached, like the restarted copies, so that the test may end it
    // by id whatever it does.
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.setProgram(ProbePath());
    probe.setStandardOutputFile(dir_->filePath(QStringLiteral("output.log")), QIODevice::Append);
    probe.setStandardErrorFile(dir_->filePath(QStringLiteral("output.log")), QIODevice::Append);
    qint64 pid = 0;
    // Returns 0 when the start failed. An id says only that the process exists, so callers wait
    // for its "window" event before they rely on it.
    return probe.startDetached(&pid) ? pid : 0;
}

// The instance's socket carries the name of the program file and lies in the user's runtime
// folder.
QString ShellProcessTest::SocketPath() const
{
    return dir_->filePath(QStringLiteral("runtime/") + QFileInfo(ProbePath()).fileName());
}

bool ShellProcessTest::Responds(qint64 pid) const
{
    // A connection to the instance's socket makes its event loop raise the
    // window, which the probe reports.
    QLocalSocket socket;
    socket.connectToServer(SocketPath());
    if (!socket.waitForConnected(kWaitMs))
        return false;
    // The detail is the window state as a number, in which Qt::WindowActive is the bit 8.
    auto raised = [this, pid] {
        for (const Event& e : Events()) {
            if (e.pid == pid && e.name == QLatin1String("state") && (e.detail.toInt() & Qt::WindowActive))
                return true;
        }
        return false;
    };
    QElapsedTimer timer;
    timer.start();
    // Waiting with qWait keeps this process's own event loop running between two looks at the log.
    while (!raised() && timer.elapsed() < kWaitMs)
        QTest::qWait(20);
    // The log is read once more to tell success from a timeout, and the process must have survived
    // being raised.
    return raised() && Alive(pid);
}

void ShellProcessTest::SecondStartEndsAndRaisesTheFirst()
{
    // Saving the factors this process computes itself means the probe finds nothing changed and
    // shows its window without a restart. The probe has to run on the same display for that.
    SaveFactors(GetWinDpiScaleFactorList());
    QProcessEnvironment minimized = Environment();
    // Started minimised, so that the second start has a visible effect on the first one.
    minimized.insert(QStringLiteral("VL_PROBE_MINIMIZED"), QStringLiteral("1"));
    const qint64 first = StartProbe(minimized);
    QVERIFY(first > 0);
    QTRY_VERIFY_WITH_TIMEOUT(Pids(QStringLiteral("window")).contains(first), kWaitMs);

    // The second process must end by itself and normally; a hang or a crash would give -1.
    QCOMPARE(RunProbe(Environment()), 0);
    const QList<qint64> refused = Pids(QStringLiteral("another-instance-runs"));
    QCOMPARE(refused.size(), 1);
    QVERIFY(refused.first() != first);
    // The refused process must end before it shows a window of its own.
    QVERIFY(!Pids(QStringLiteral("window")).contains(refused.first()));

    // The first instance leaves its minimised state and becomes active.
    auto restored = [this, first] {
        for (const Event& e : Events()) {
            const int state = e.detail.toInt();
            // Both bits count: state 8 is active and restored, while 9 is active but still
            // minimised and does not pass.
            if (e.pid == first && e.name == QLatin1String("state") && (state & Qt::WindowActive) &&
                !(state & Qt::WindowMinimized))
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(restored(), kWaitMs);
    QVERIFY(Alive(first));
}

void ShellProcessTest::LeftOverSocketDoesNotStopTheNextStart()
{
    SaveFactors(GetWinDpiScaleFactorList());
    const qint64 first = StartProbe(Environment());
    QVERIFY(first > 0);
    QTRY_VERIFY_WITH_TIMEOUT(Pids(QStringLiteral("window")).contains(first), kWaitMs);
    ::kill(pid_t(first), SIGKILL);
    // The next start must not meet a living instance, or it would rightly refuse to run. A killed
    // process that is not yet reaped counts as ended.
    QTRY_VERIFY_WITH_TIMEOUT(!Alive(first), kWaitMs);
    const QString socket_file = SocketPath();
    // Without the left-over file the rest of the case would prove nothing, so its presence is
    // checked first.
    QVERIFY2(QFileInfo(socket_file).exists(), "a killed instance leaves its socket file");

    const qint64 next = StartProbe(Environment());
    QVERIFY(next > 0);
    QTRY_VERIFY_WITH_TIMEOUT(Pids(QStringLiteral("window")).contains(next), kWaitMs);
    QVERIFY(Pids(QStringLiteral("another-instance-runs")).isEmpty());

    // The new instance listens on the name again.
    QVERIFY(Responds(next));
}

void ShellProcessTest::NameInSharedTempFolderIsNotThisUsersInstance()
{
    SaveFactors(GetWinDpiScaleFactorList());
    // Another local user listens on the bare name in the shared temporary folder.
    QLocalServer other_user;
    // The probe's TMPDIR points to this folder, which is where QLocalSocket looks for a name given
    // without a path.
    QVERIFY(other_user.listen(dir_->filePath(QStringLiteral("tmp/") + QFileInfo(ProbePath()).fileName())));

    const qint64 pid = StartProbe(Environment());
    QVERIFY(pid > 0);
    QTRY_VERIFY_WITH_TIMEOUT(Pids(QStringLiteral("window")).contains(pid), kWaitMs);
    QVERIFY(Pids(QStringLiteral("another-instance-runs")).isEmpty());
    // The wait above ran this process's event loop, so a connection from the probe would be
    // pending by now.
    QVERIFY(!other_user.hasPendingConnections());
    QVERIFY(Responds(pid));
}

// With nothing saved, the first start saves "1" for each screen and restarts. On a display whose
// computed factor is 1 the copy finds its factors unchanged, so one restart is enough; a larger
// factor needs a second one, as in ScaledScreenSettlesAfterTwoRestarts.
void ShellProcessTest::FirstStartWritesFactorsAndRestartsOnce()
{
    const int screens = GetWinDpiScaleFactorList().size();
    QCOMPARE(RunProbe(Environment()), 0);
    const QList<qint64> restarted = Pids(QStringLiteral("restarting"));
    QCOMPARE(restarted.size(), 1);
    QCOMPARE(SavedFactors(), QStringList(QVector<QString>(screens, QStringLiteral("1")).toList()));

    // The copy started by the first process runs on with its window.
    QTRY_COMPARE_WITH_TIMEOUT(Pids(QStringLiteral("window")).size(), 1, kWaitMs);
    // The window must belong to the copy, not to the process that logged the restart.
    const qint64 copy = Pids(QStringLiteral("window")).first();
    QVERIFY(copy != restarted.first());
    QCOMPARE(Pids(QStringLiteral("start")).size(), 2);
    QVERIFY(Responds(copy));
}

void ShellProcessTest::MatchingFactorsShowTheWindowAtOnce()
{
    SaveFactors(GetWinDpiScaleFactorList());
    const qint64 pid = StartProbe(Environment());
    QVERIFY(pid > 0);
    QTRY_VERIFY_WITH_TIMEOUT(Pids(QStringLiteral("window")).contains(pid), kWaitMs);
    // Exactly one start, by the process launched here, shows that no copy was made.
    QCOMPARE(Pids(QStringLiteral("start")), QList<qint64>{pid});
    QVERIFY(Pids(QStringLiteral("restarting")).isEmpty());
}

void ShellProcessTest::ScaledScreenSettlesAfterTwoRestarts()
{
    // An X server of its own whose screen is set to 150 %. It must not reset
    // when its last client leaves: each start ends right before the next one
    // connects, and a server in its reset refuses connections, so the copy
    // started on a loaded machine failed to open its display.
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        QSKIP("Xvfb is not installed");
    QProcess xvfb;
    // With -displayfd the server picks a free display number itself and prints it to its standard
    // output once it is ready, so the line read below gives both the name and the moment to go on.
    xvfb.start(
        QStringLiteral("Xvfb"),
        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
         QStringLiteral("1280x800x24"), QStringLiteral("-dpi"), QStringLiteral("144"),
         QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    QVERIFY(xvfb.waitForStarted(kWaitMs));
    QTRY_VERIFY_WITH_TIMEOUT(xvfb.canReadLine(), kWaitMs);
    const QString display = QLatin1Char(':') + QString::fromLatin1(xvfb.readLine().trimmed());
    QProcessEnvironment environment = Environment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    // The probe must really connect to this server, whatever platform plugin the tests themselves
    // run with.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    // The first start saves "1". The second computes 144 / 120 = 1.2, saves that and restarts. The
    // third runs scaled by 1.2, so Qt reports about 120 DPI, and 120 * 1.2 / 120 gives 1.2 again,
    // which matches what was saved.
    QCOMPARE(RunProbe(environment), 0);
    // First "1" for the screen, then the computed factor; the third start keeps it.
    QTRY_COMPARE_WITH_TIMEOUT(Pids(QStringLiteral("window")).size(), 1, kWaitMs);
    QCOMPARE(Pids(QStringLiteral("restarting")).size(), 2);
    QCOMPARE(Pids(QStringLiteral("start")).size(), 3);
    const QStringList saved = SavedFactors();
    QCOMPARE(saved.size(), 1);
    // A range, because an X server describes its screen in whole millimetres and the DPI derived
    // from that need not be exactly 144.
    QVERIFY2(saved.first().toDouble() > 1.15 && saved.first().toDouble() < 1.25, qPrintable(saved.first()));
    const Event shown = Events().last();
    QCOMPARE(shown.name, QStringLiteral("window"));
    // The detail of the window event is the factor, which must be the one last saved.
    QCOMPARE(shown.detail, saved.first());

    // The probe is ended while its display still exists; only then is the server stopped.
    for (qint64 pid : Pids(QStringLiteral("start"))) {
        if (Alive(pid))
            ::kill(pid_t(pid), SIGKILL);
    }
    xvfb.terminate();
    QVERIFY(xvfb.waitForFinished(kWaitMs));
}

void ShellProcessTest::RestartsStopAfterTwoInARow()
{
    // Settings that cannot be written: the organisation's folder is a file, so
    // the saved factors never change and every start would restart again.
    QFile blocker(dir_->filePath(QStringLiteral("config/quenbit")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    QCOMPARE(RunProbe(Environment()), 0);
    QTRY_COMPARE_WITH_TIMEOUT(Pids(QStringLiteral("window")).size(), 1, kWaitMs);
    QCOMPARE(Pids(QStringLiteral("restarting")).size(), 2);
    // The detail of a start is the number of restarts before it: empty for the first process, then
    // 1 and 2. At 2 the probe shows its window instead of restarting again.
    QStringList counts;
    for (const Event& e : Events()) {
        if (e.name == QLatin1String("start"))
            counts.append(e.detail);
    }
    QCOMPARE(counts, QStringList({QString(), QStringLiteral("1"), QStringLiteral("2")}));
    // The last copy runs with what was saved (nothing) and keeps running.
    QVERIFY(Responds(Pids(QStringLiteral("window")).first()));
    // Counted after the window has responded, so a further restart in the meantime would show up
    // as a fourth start.
    QCOMPARE(Pids(QStringLiteral("start")).size(), 3);
}
