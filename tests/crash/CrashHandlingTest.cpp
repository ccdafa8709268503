#include "CrashHandlingTest.h"

#include "ScopedSetting.h"
#include "TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>
#include <QTimeZone>

namespace {

const int kProbeTimeoutMs = 60000;
// The users' zone, not the machine's: the dump is named in local time.
const char kTimeZone[] = "Asia/Shanghai";
// The probe's live report: the switch-off endpoint takes its own id.
const int kReportId = 4242;

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gone, or a zombie that nobody will run again.
bool ProcessGone(qint64 pid)
{
    const QByteArray stat = ReadFile(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.isEmpty())
        return true;
    const int close = stat.lastIndexOf(')');
    return close > 0 && stat.size() > close + 2 && stat.at(close + 2) == 'Z';
}

// A stand-in for ffmpeg that appends a line to `starts` and then runs ffmpeg.
bool WriteRecordingFfmpeg(const QString& path, const QString& starts)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    QFile script(path);
    if (ffmpeg.isEmpty() || !script.open(QIODevice::WriteOnly))
        return false;
    script.write(
        QStringLiteral("#!/bin/sh\necho start >> '%1'\nexec '%2' \"$@\"\n").arg(starts, ffmpeg).toUtf8());
    script.close();
    return script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Distance on the clock face of one day, in milliseconds.
int ClockDistance(const QTime& a, const QTime& b)
{
    const int distance = qAbs(a.msecsSinceStartOfDay() - b.msecsSinceStartOfDay());
    return qMin(distance, 86400000 - distance);
}

}  // namespace

void CrashHandlingTest::initTestCase()
{
    // The probe's voice report pushes from the null sink's monitor.
    QVERIFY(pulse_.Start());
    platform_ = std::make_unique<vltest::FakePlatform>();
    QVERIFY(platform_->Start());
    QVERIFY(QFile::exists(QStringLiteral(VL_CRASH_PROBE)));
}

void CrashHandlingTest::cleanupTestCase()
{
    platform_.reset();
}

void CrashHandlingTest::EndsWithDumpAndExitCode_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("live");
    QTest::addColumn<bool>("screen");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("exception");
    QTest::addColumn<bool>("end_hangs");  // the server never answers the end request
    QTest::addColumn<QString>("held");    // a lock another thread holds for good at the crash

    QTest::newRow("bad write on the GUI thread, report live")
        << "segv" << true << true << 11 << "CrashByBadWrite"
        << "" << false << "";
    QTest::newRow("bad write on a worker, report live")
        << "segv-thread" << true << true << 11 << "CrashByBadWrite"
        << "" << false << "";
    // The reporter waits for the end request while the GUI thread would see
    // ffmpeg end and start it again.
    QTest::newRow("bad write on a worker, report live, its end never answered")
        << "segv-thread" << true << true << 11 << "CrashByBadWrite"
        << "" << true << "";
    QTest::newRow("bus error") << "bus" << false << true << 7 << "CrashByBusError"
                               << "" << false << "";
    QTest::newRow("division by zero") << "fpe" << false << true << 8 << "CrashByDivision"
                                      << "" << false << "";
    QTest::newRow("illegal instruction") << "ill" << false << true << 4 << "CrashByIllegalInstruction"
                                         << "" << false << "";
    QTest::newRow("abort on a worker") << "abrt-thread" << false << true << 6 << "CrashByAbort"
                                       << "" << false << "";
    QTest::newRow("uncaught exception on a worker")
        << "terminate-thread" << false << true << 6 << "CrashByUncaughtException"
        << "std::runtime_error: probe failure" << false << "";
    QTest::newRow("no screen for the box, report live") << "segv" << true << false << 11 << "CrashByBadWrite"
                                                        << "" << false << "";
    // The end request gives up within its bound: the dump, the box and the
    // exit still come before the watchdog's.
    QTest::newRow("report live, its end never answered") << "segv" << true << true << 11 << "CrashByBadWrite"
                                                         << "" << true << "";
    // The crashed process needs neither the allocator nor Qt: another thread
    // that holds their locks for good (as the crashed code itself may) stops
    // nothing. Each of these hung or lost the dump while the handler
    // allocated, logged and showed the box in the crashed process.
    QTest::newRow("bad write, the allocator's lock held, report live")
        << "segv" << true << true << 11 << "CrashByBadWrite"
        << "" << false << "allocator";
    QTest::newRow("bad write, the GUI thread's posted-event lock held")
        << "segv" << false << true << 11 << "CrashByBadWrite"
        << "" << false << "events";
    QTest::newRow("bad write on a worker, the GUI thread's posted-event lock held, report live")
        << "segv-thread" << true << true << 11 << "CrashByBadWrite"
        << "" << false << "events";
    // Naming the frames through the loader would wait for its lock, which a
    // thread inside dlopen() holds while a library's constructor runs.
    QTest::newRow("bad write, the loader's lock held, report live")
        << "segv" << true << true << 11 << "CrashByBadWrite"
        << "" << false << "loader";
    QTest::newRow("bad write on a worker, the loader's lock held")
        << "segv-thread" << false << true << 11 << "CrashByBadWrite"
        << "" << false << "loader";
    QTest::newRow("bad write in a nested event loop")
        << "segv-nested" << false << true << 11 << "CrashByBadWrite"
        << "" << false << "";
}

void CrashHandlingTest::EndsWithDumpAndExitCode()
{
    QFETCH(QString, kind);
    QFETCH(bool, live);
    QFETCH(bool, screen);
    QFETCH(int, signal);
    QFETCH(QString, function);
    QFETCH(QString, exception);
    QFETCH(bool, end_hangs);
    QFETCH(QString, held);
    platform_->Reset();
    if (end_hangs) {
        platform_->Control(QStringLiteral("POST"), QStringLiteral("/replies"),
                           QJsonObject{{QStringLiteral("method"), QStringLiteral("PUT")},
                                       {QStringLiteral("path"),
                                        QStringLiteral("/kqsurvey-switch-to-off/%1/").arg(kReportId)},
                                       {QStringLiteral("hang"), true}});
    }
    QTemporaryDir work_dir;
    QVERIFY(work_dir.isValid());
    const QString screenshot_dir = vltest::BinaryDir() + QStringLiteral("/screenshots/crash");
    QDir().mkpath(screenshot_dir);

    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       screen ? QStringLiteral("xcb") : QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VL_CRASH_SCREENSHOT"),
                       screenshot_dir + QLatin1Char('/') + kind +
                           (live ? QStringLiteral("-live") : QString()) + QStringLiteral(".png"));
    // ffmpeg, through a stand-in that records each start.
    const QString ffmpeg_starts = work_dir.filePath(QStringLiteral("ffmpeg-starts.txt"));
    const QString ffmpeg = work_dir.filePath(QStringLiteral("ffmpeg"));
    QVERIFY(WriteRecordingFfmpeg(ffmpeg, ffmpeg_starts));
    const vltest::ScopedSetting ffmpeg_program(QStringLiteral("programs/ffmpeg"), ffmpeg);
    if (live) {
        const QJsonObject receiver =
            platform_->Control(QStringLiteral("POST"), QStringLiteral("/rtmp/receivers")).toObject();
        environment.insert(QStringLiteral("VL_CRASH_PUSH_ADDRESS"),
                           receiver.value(QStringLiteral("url")).toString());
    }
    environment.insert(QStringLiteral("TZ"), QString::fromLatin1(kTimeZone));
    probe.setProcessEnvironment(environment);
    probe.setWorkingDirectory(work_dir.path());
    const QTime started = QDateTime::currentDateTime().toTimeZone(QTimeZone(kTimeZone)).time();
    probe.start(QStringLiteral(VL_CRASH_PROBE),
                {kind, live ? QStringLiteral("live") : QStringLiteral("idle"), held});
    // A handler that hangs is caught here.
    QVERIFY(probe.waitForFinished(kProbeTimeoutMs));
    const QByteArray output = probe.readAllStandardOutput();
    const QByteArray errors = probe.readAllStandardError();
    if (probe.exitCode() == 4)
        QSKIP("the allocator here is not glibc's, whose lock the probe holds");

    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QVERIFY2(probe.exitCode() == 1, errors.constData());
    // Ended by the handling, not by its watchdog.
    QVERIFY2(!errors.contains("crash handling did not finish in time"), errors.constData());
    // The handler killed the live report's ffmpeg, and nothing started it again.
    QCOMPARE(ReadFile(ffmpeg_starts).count('\n'), live ? 1 : 0);

    // One dump, named after the time of the crash.
    const QStringList dumps = QDir(work_dir.path()).entryList({QStringLiteral("*.dmp")}, QDir::Files);
    QCOMPARE(dumps.size(), 1);
    const QRegularExpressionMatch name =
        QRegularExpression(QStringLiteral("^(\\d\\d)_(\\d\\d)_(\\d\\d)_(\\d\\d\\d)\\.dmp$"))
            .match(dumps.first());
    QVERIFY2(name.hasMatch(), qPrintable(dumps.first()));
    const QTime crash_time(name.captured(1).toInt(), name.captured(2).toInt(), name.captured(3).toInt(),
                           name.captured(4).toInt());
    QVERIFY(crash_time.isValid());
    QVERIFY(ClockDistance(crash_time, started) < kProbeTimeoutMs);

    const QString dump = QString::fromUtf8(ReadFile(work_dir.filePath(dumps.first())));
    const QString signal_names[] = {QString(),
                                    QString(),
                                    QString(),
                                    QString(),
                                    QStringLiteral("SIGILL"),
                                    QString(),
                                    QStringLiteral("SIGABRT"),
                                    QStringLiteral("SIGBUS"),
                                    QStringLiteral("SIGFPE"),
                                    QString(),
                                    QString(),
                                    QStringLiteral("SIGSEGV")};
    QVERIFY2(dump.contains(QStringLiteral("signal: %1 (%2)").arg(signal).arg(signal_names[signal])),
             qPrintable(dump));
    const bool on_worker = kind.endsWith(QLatin1String("-thread"));
    QVERIFY2(dump.contains(on_worker ? QLatin1String("(not the main thread)")
                                     : QLatin1String("(the main thread)")),
             qPrintable(dump));
    QVERIFY(dump.contains(QLatin1String("fault address: 0x")));
    // The crashed process writes raw addresses with their files and the code
    // it had mapped; the reporter names the frames from the files.
    const int frames_at = dump.indexOf(QLatin1String("\nbacktrace:\n"));
    const int modules_at = dump.indexOf(QLatin1String("\nmodules:\n"));
    const int names_at = dump.indexOf(QLatin1String("\nnames:\n"));
    QVERIFY2(frames_at > 0 && modules_at > frames_at && names_at > modules_at, qPrintable(dump));
    const QString frames = dump.mid(frames_at, modules_at - frames_at);
    const QString probe_frame = QStringLiteral(" ") + QStringLiteral(VL_CRASH_PROBE) + QStringLiteral(" +0x");
    QVERIFY2(QRegularExpression(QStringLiteral("\n#0 0x[0-9a-f]+ ")).match(frames).hasMatch(),
             qPrintable(dump));
    QVERIFY2(frames.contains(probe_frame), qPrintable(dump));
    QVERIFY(!frames.contains(function));
    QVERIFY(dump.mid(modules_at)
                .contains(QStringLiteral(" ") + QStringLiteral(VL_CRASH_PROBE) + QLatin1Char('\n')));
    const QString names = dump.mid(names_at);
    QVERIFY2(QRegularExpression(QStringLiteral("\n#\\d+ %1\\+0x[0-9a-f]+ in ").arg(function))
                 .match(names)
                 .hasMatch(),
             qPrintable(dump));
    QVERIFY2(names.contains(QLatin1String(" ApplicationCrashHandler(CrashReport const&)+0x")),
             qPrintable(dump));
    if (!exception.isEmpty())
        QVERIFY2(dump.contains(QStringLiteral("exception: ") + exception), qPrintable(dump));

    // The box, where a screen can show it.
    const QByteArray box = ReadFile(work_dir.filePath(QStringLiteral("crash-box.txt")));
    if (screen) {
        QVERIFY2(box.startsWith("crash\n"), errors.constData());
        QVERIFY(box.contains("<b>sorry for that</b>"));
        QVERIFY(box.contains("error code: " + QByteArray::number(signal, 16) + "</div>"));
        QVERIFY(QRegularExpression(QStringLiteral("error address: [0-9a-f]+</div>"))
                    .match(QString::fromUtf8(box))
                    .hasMatch());
    } else {
        QVERIFY(box.isEmpty());
    }

    // The live report ended on the server and its push process is gone.
    const QList<vltest::ReceivedRequest> ends =
        platform_->Requests(QStringLiteral("/kqsurvey-switch-to-off/%1/").arg(kReportId));
    if (!live) {
        QVERIFY(ends.isEmpty());
        return;
    }
    const QRegularExpressionMatch pid =
        QRegularExpression(QStringLiteral("ffmpeg-pid (\\d+)")).match(QString::fromUtf8(output));
    QVERIFY2(pid.hasMatch(), output.constData());
    QTRY_VERIFY_WITH_TIMEOUT(ProcessGone(pid.captured(1).toLongLong()), 10000);
    QCOMPARE(ends.size(), 1);
    const vltest::ReceivedRequest& end = ends.first();
    QCOMPARE(end.method, QStringLiteral("PUT"));
    QCOMPARE(end.body, QByteArray(R"({"status":2})"));
    QCOMPARE(end.headers.value(QStringLiteral("content-type")), QStringLiteral("application/json"));
    QCOMPARE(end.headers.value(QStringLiteral("x-csrftoken")), QStringLiteral("probe-csrf-token"));
    QCOMPARE(end.headers.value(QStringLiteral("client-type")), QStringLiteral("HUV"));
    const QString cookie = end.headers.value(QStringLiteral("cookie"));
    QVERIFY2(cookie.contains(QLatin1String("sessionid=probe-session-id")), qPrintable(cookie));
    QVERIFY(cookie.contains(QLatin1String("csrftoken=probe-csrf-token")));
    // The session stays out of the log.
    QVERIFY(!errors.contains("probe-session-id"));
    QVERIFY2(errors.contains("kill ffmpeg, process id:"), errors.constData());
    QCOMPARE(errors.contains("end of the live report sent, status: -1"), end_hangs);
}
