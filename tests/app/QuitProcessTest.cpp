#include "QuitProcessTest.h"

#include "ClientPlatform.h"
#include "FakePlatform.h"
#include "ScopedSetting.h"
#include "TestEnvironment.h"
#include "common/MetaTypes.h"
#include "common/constants/AppConstants.h"
#include "session/SecretStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QSettings>
#include <QTest>
#include <QUrl>

#include <cstdio>

namespace {

const int kDemoUserId = 1001;
// Bounds a probe's start, its automatic login and its end; far longer than
// the quit's own bound of the first case.
const int kWaitMs = 60000;
const QString kUploadPath = QStringLiteral("/upload/");
const char kHidden[] = "probe: the main window hid";
const char kWaiting[] = "quitting: waiting at most";
const char kLeftRunning[] = "quitting without the uploads still running";
// The upload's own end, stored or failed (QiniuUploadHelper's log lines).
const char kUploadEnded[] = "上传文件";
const char kWaitsForTheEnd[] = "holds the lock without listening";

// A test message is cut short; a sanitizer's report of the probe comes last
// in its standard error, which goes out whole.
bool EndedWithoutError(const QByteArray& errors, int exit_code)
{
    if (exit_code == 0)
        return true;
    std::fprintf(stderr, "probe ended with %d; its standard error:\n%s\n", exit_code, errors.constData());
    return false;
}

}  // namespace

QuitProcessTest::QuitProcessTest() = default;
QuitProcessTest::~QuitProcessTest() = default;

void QuitProcessTest::initTestCase()
{
    // The secrets stay in the settings, where the probe finds them.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    // The settings hold the client's records, which this program reads too.
    RegisterMetaTypes();
    vltest::FakePlatform::Options options;
    options.demo = true;
    platform_ = std::make_unique<vltest::FakePlatform>(options);
    QVERIFY(platform_->Start());
}

void QuitProcessTest::cleanupTestCase()
{
    platform_.reset();
}

void QuitProcessTest::init()
{
    platform_->Reset();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // The user's own runtime folder, where the instance listens and locks.
    QVERIFY(vltest::MakeRuntimeFolder(dir_->filePath(QStringLiteral("runtime"))));
    QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("tmp")));
    // A saved session that logs in by itself.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kApplicationName);
    settings.beginGroup(QStringLiteral("userinfo"));
    settings.setValue(QStringLiteral("id"), kDemoUserId);
    settings.setValue(QStringLiteral("expiration_date"), QDateTime::currentDateTime().addDays(3));
    secret_store::Write(settings, QStringLiteral("sessionid"), vltest::DemoSessionId(kDemoUserId));
    secret_store::Write(settings, QStringLiteral("csrftoken"), QStringLiteral("saved-csrf-token"));
}

void QuitProcessTest::cleanup()
{
    for (Probe* probe : {&first_, &second_}) {
        if (probe->process) {
            probe->process->kill();
            probe->process->waitForFinished(kWaitMs);
        }
        probe->process.reset();
        probe->errors.clear();
    }
    dir_.reset();
}

void QuitProcessTest::StartProbe(Probe& probe, bool upload, const QString& quit_when)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_->filePath(QStringLiteral("runtime")));
    // The pages of the pre-posted reports are kept in the temporary folder:
    // a case's downloads start from none.
    environment.insert(QStringLiteral("TMPDIR"), dir_->filePath(QStringLiteral("tmp")));
    environment.insert(QStringLiteral("VL_PROBE_LOG"), dir_->filePath(QStringLiteral("events.log")));
    if (upload)
        environment.insert(QStringLiteral("VL_QUIT_PROBE_UPLOAD"), QStringLiteral("1"));
    if (!quit_when.isEmpty())
        environment.insert(QStringLiteral("VL_QUIT_PROBE_WHEN"), quit_when);
    probe.process = std::make_unique<QProcess>();
    probe.process->setProcessEnvironment(environment);
    probe.process->setWorkingDirectory(dir_->path());
    probe.process->setStandardOutputFile(QProcess::nullDevice());
    QProcess* process = probe.process.get();
    connect(process, &QProcess::readyReadStandardError, this,
            [&probe, process] { probe.errors += process->readAllStandardError(); });
    process->start(QStringLiteral(VL_QUIT_PROBE), QStringList());
    QVERIFY(process->waitForStarted(kWaitMs));
}

QList<QByteArray> QuitProcessTest::Events(qint64 pid) const
{
    QList<QByteArray> events;
    QFile file(dir_->filePath(QStringLiteral("events.log")));
    if (!file.open(QIODevice::ReadOnly))
        return events;
    const QByteArray prefix = QByteArray::number(pid) + ' ';
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(prefix))
            events.append(line.mid(prefix.size()));
    }
    return events;
}

void QuitProcessTest::HoldUploads()
{
    platform_->Control(QStringLiteral("POST"), QStringLiteral("/replies"),
                       QJsonObject{{QStringLiteral("method"), QStringLiteral("POST")},
                                   {QStringLiteral("path"), kUploadPath},
                                   {QStringLiteral("hang"), true},
                                   {QStringLiteral("json"),
                                    QJsonObject{{QStringLiteral("hash"), QStringLiteral("FqQuitProbe")},
                                                {QStringLiteral("key"), QStringLiteral("quit-probe.jpg")}}}});
}

void QuitProcessTest::ReleaseUploads()
{
    const QJsonObject released = platform_
                                     ->Control(QStringLiteral("POST"), QStringLiteral("/replies/release"),
                                               QJsonObject{{QStringLiteral("method"), QStringLiteral("POST")},
                                                           {QStringLiteral("path"), kUploadPath}})
                                     .toObject();
    QCOMPARE(released.value(QStringLiteral("released")).toInt(), 1);
}

void QuitProcessTest::ConfirmedQuitHidesTheWindowAndEndsWithinTheBound()
{
    HoldUploads();
    const vltest::ScopedSetting wait(QStringLiteral("shutdown/upload_wait_ms"), 2000);
    // The upload cannot end by itself while the test runs.
    const vltest::ScopedSetting idle(QStringLiteral("network/idle_bound_ms"), 600000);
    StartProbe(first_, true);
    QTRY_VERIFY_WITH_TIMEOUT(Events(first_.process->processId()).contains("quit-confirmed"), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!platform_->Requests(kUploadPath).isEmpty(), kWaitMs);

    QVERIFY(first_.process->waitForFinished(kWaitMs));
    first_.errors += first_.process->readAllStandardError();
    QCOMPARE(first_.process->exitStatus(), QProcess::NormalExit);
    QVERIFY(EndedWithoutError(first_.errors, first_.process->exitCode()));
    // Hidden first, then the bounded wait, which the upload outlasted.
    const int hidden = first_.errors.indexOf(kHidden);
    QVERIFY2(hidden >= 0 && hidden < first_.errors.indexOf(kWaiting), first_.errors.constData());
    QVERIFY2(first_.errors.contains(kLeftRunning), first_.errors.constData());
    QVERIFY2(!first_.errors.contains(kUploadEnded), first_.errors.constData());
}

void QuitProcessTest::SecondStartDuringTheWaitOpensItsWindowOnceTheFirstEnded()
{
    HoldUploads();
    // The first waits for its upload, which the test lets go once the second
    // start is waiting.
    const vltest::ScopedSetting wait(QStringLiteral("shutdown/upload_wait_ms"), 120000);
    StartProbe(first_, true);
    QTRY_VERIFY_WITH_TIMEOUT(Events(first_.process->processId()).contains("quit-confirmed"), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!platform_->Requests(kUploadPath).isEmpty(), kWaitMs);
    // The wait comes after the first stopped listening; a start before it
    // would still find the first and hand its start over to it.
    QTRY_VERIFY_WITH_TIMEOUT(first_.errors.contains(kWaiting), kWaitMs);

    // The second start waits, without a window, for as long as the first lives.
    StartProbe(second_, false);
    const qint64 second = second_.process->processId();
    QTRY_VERIFY_WITH_TIMEOUT(
        second_.errors.contains(kWaitsForTheEnd) || second_.process->state() == QProcess::NotRunning,
        kWaitMs);
    QCOMPARE(Events(second), QList<QByteArray>{"start"});
    QCOMPARE(second_.process->state(), QProcess::Running);
    QCOMPARE(first_.process->state(), QProcess::Running);

    ReleaseUploads();
    // Its upload stored, the first ends without waiting out its bound.
    QVERIFY(first_.process->waitForFinished(kWaitMs));
    first_.errors += first_.process->readAllStandardError();
    QVERIFY(EndedWithoutError(first_.errors, first_.process->exitCode()));
    QVERIFY2(!first_.errors.contains(kLeftRunning), first_.errors.constData());

    QTRY_VERIFY_WITH_TIMEOUT(Events(second).contains("window"), kWaitMs);
    QVERIFY(!Events(second).contains("another-instance-runs"));
}

// The demo user's pre-posted report 9009 downloads its pages after the login;
// the quit comes while the storage holds the first, and ends by itself once
// the upload is stored: the download it left leaves nothing behind (a
// sanitized build checks the memory at that end).
void QuitProcessTest::QuitDuringAPageDownloadEndsCleanly()
{
    const QString page = QStringLiteral("/files/demo/") +
                         QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("期末复习计划.pdf"))) +
                         QStringLiteral("/PDF/1");
    platform_->Control(QStringLiteral("POST"), QStringLiteral("/replies"),
                       QJsonObject{{QStringLiteral("method"), QStringLiteral("GET")},
                                   {QStringLiteral("path"), page},
                                   {QStringLiteral("hang"), true}});
    HoldUploads();
    const vltest::ScopedSetting wait(QStringLiteral("shutdown/upload_wait_ms"), 120000);
    const vltest::ScopedSetting idle(QStringLiteral("network/idle_bound_ms"), 600000);
    const QString quit_when = dir_->filePath(QStringLiteral("quit-now"));
    StartProbe(first_, true, quit_when);
    QTRY_VERIFY_WITH_TIMEOUT(!platform_->Requests(page).isEmpty(), kWaitMs);
    QFile trigger(quit_when);
    QVERIFY(trigger.open(QIODevice::WriteOnly));
    trigger.close();
    QTRY_VERIFY_WITH_TIMEOUT(first_.errors.contains(kWaiting), kWaitMs);
    ReleaseUploads();

    QVERIFY(first_.process->waitForFinished(kWaitMs));
    first_.errors += first_.process->readAllStandardError();
    QCOMPARE(first_.process->exitStatus(), QProcess::NormalExit);
    QVERIFY(EndedWithoutError(first_.errors, first_.process->exitCode()));
    QVERIFY2(!first_.errors.contains(kLeftRunning), first_.errors.constData());
}
