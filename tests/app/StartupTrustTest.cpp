#include "StartupTrustTest.h"

#include "ClientPlatform.h"
#include "FakePlatform.h"
#include "app/ScaleFactors.h"
#include "common/MetaTypes.h"
#include "common/constants/AppConstants.h"
#include "session/SecretStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTest>

namespace {

const QString kOrgListPath = QStringLiteral("/kqorg-mine-organization/");
const int kDemoUserId = 1001;
// Bounds the client's start, its TLS handshakes and both connections.
const int kWaitMs = 60000;
// The folder in which Qt, through OpenSSL, looks the system's CAs up.
const QString kSystemCertificateFolder = QStringLiteral("/etc/ssl/certs");

bool RunOpenssl(const QStringList& arguments)
{
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    openssl.setStandardOutputFile(QProcess::nullDevice());
    openssl.start(QStringLiteral("openssl"), arguments);
    return openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit &&
           openssl.exitCode() == 0;
}

QSettings ClientSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kApplicationName);
}

// Runs `program` with its arguments in a mount namespace of its own in which
// `folder` lies over the system's certificate folder.
QStringList InMountNamespace(const QString& folder, const QStringList& command)
{
    return QStringList{QStringLiteral("--mount"),
                       QStringLiteral("--"),
                       QStringLiteral("sh"),
                       QStringLiteral("-c"),
                       QStringLiteral("mount --bind \"$0\" %1 && exec \"$@\"").arg(kSystemCertificateFolder),
                       folder} +
           command;
}

QString CookieValue(const QString& header, const QString& name)
{
    for (const QString& pair : header.split(QLatin1Char(';'))) {
        const QString trimmed = pair.trimmed();
        if (trimmed.startsWith(name + QLatin1Char('=')))
            return trimmed.mid(name.size() + 1);
    }
    return QString();
}

}  // namespace

StartupTrustTest::StartupTrustTest() = default;
StartupTrustTest::~StartupTrustTest() = default;

void StartupTrustTest::initTestCase()
{
    // The secrets stay in the settings, where the client finds them.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    // The settings hold the client's records, which this program reads too.
    RegisterMetaTypes();
    vltest::FakePlatform::Options options;
    options.demo = true;
    platform_ = std::make_unique<vltest::FakePlatform>(options);
    QVERIFY(platform_->Start());
    QVERIFY(files_.isValid());

    platform_store_ = files_.filePath(QStringLiteral("system-store"));
    QVERIFY(QDir().mkpath(platform_store_));
    QVERIFY(QFile::copy(platform_->CaFile(), platform_store_ + QStringLiteral("/platform-ca.pem")));
    // OpenSSL finds a CA in such a folder by a link named after its subject's hash.
    QVERIFY(RunOpenssl({QStringLiteral("rehash"), platform_store_}));
    QVERIFY(QDir(platform_store_).entryList({QStringLiteral("*.0")}, QDir::Files).size() == 1);

    unrelated_ca_ = files_.filePath(QStringLiteral("unrelated-ca.pem"));
    QVERIFY(RunOpenssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                        QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                        QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                        QStringLiteral("-keyout"), files_.filePath(QStringLiteral("unrelated-ca.key")),
                        QStringLiteral("-out"), unrelated_ca_, QStringLiteral("-days"), QStringLiteral("2"),
                        QStringLiteral("-subj"), QStringLiteral("/CN=Unrelated Test CA")}));

    // Mounting needs the right to: root, as on the development machine and in CI.
    QProcess probe;
    probe.start(QStringLiteral("unshare"), InMountNamespace(platform_store_, {QStringLiteral("true")}));
    can_mount_ =
        probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;

    // The screens' factors as this display has them: no restart at start.
    QSettings scale_settings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName,
                             kScaleFactorSettingsName);
    WriteScaleFactors(scale_settings, GetWinDpiScaleFactorList());
}

void StartupTrustTest::cleanupTestCase()
{
    platform_.reset();
}

void StartupTrustTest::cleanup()
{
    if (client_) {
        client_->kill();
        client_->waitForFinished(10000);
        client_.reset();
    }
    client_log_.clear();
    platform_->Reset();
}

bool StartupTrustTest::StartClient(const QString& system_store)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    client_ = std::make_unique<QProcess>();
    client_->setProcessEnvironment(environment);
    const QString work = files_.filePath(QStringLiteral("client-run"));
    QDir().mkpath(work);
    client_->setWorkingDirectory(work);
    client_->setStandardOutputFile(QProcess::nullDevice());
    connect(client_.get(), &QProcess::readyReadStandardError, this,
            [this] { client_log_ += client_->readAllStandardError(); });
    const QString program = QStringLiteral(VL_CLIENT_EXECUTABLE);
    if (system_store.isEmpty())
        client_->start(program, QStringList());
    else
        client_->start(QStringLiteral("unshare"), InMountNamespace(system_store, {program}));
    return client_->waitForStarted(20000);
}

void StartupTrustTest::AutomaticLoginTrustsTheSettingAndTheSystemStoreAlone_data()
{
    // "server/ca_certificates": the platform's CA, an unrelated CA, or unset.
    QTest::addColumn<QString>("extra");
    // The system store: the machine's own, or one that holds the platform's CA.
    QTest::addColumn<bool>("platform_in_system_store");
    // The server presents a certificate of a CA that neither holds.
    QTest::addColumn<bool>("unknown_ca");
    QTest::newRow("platform's CA as the extra CA") << "platform" << false << false;
    QTest::newRow("platform's CA in the system store") << "" << true << false;
    QTest::newRow("system store beside an unrelated extra CA") << "unrelated" << true << false;
    QTest::newRow("unknown CA, extra CA set") << "platform" << false << true;
    QTest::newRow("unknown CA, system store of the test") << "unrelated" << true << true;
}

void StartupTrustTest::AutomaticLoginTrustsTheSettingAndTheSystemStoreAlone()
{
    QFETCH(QString, extra);
    QFETCH(bool, platform_in_system_store);
    QFETCH(bool, unknown_ca);
    if (platform_in_system_store && !can_mount_)
        QSKIP("no mount namespace can be made here (it needs root)");

    QSettings settings = ClientSettings();
    if (extra.isEmpty())
        settings.remove(QStringLiteral("server/ca_certificates"));
    else
        settings.setValue(QStringLiteral("server/ca_certificates"),
                          extra == QLatin1String("platform") ? platform_->CaFile() : unrelated_ca_);
    settings.beginGroup(QStringLiteral("userinfo"));
    settings.setValue(QStringLiteral("id"), kDemoUserId);
    settings.setValue(QStringLiteral("expiration_date"), QDateTime::currentDateTime().addDays(3));
    secret_store::Write(settings, QStringLiteral("sessionid"), vltest::DemoSessionId(kDemoUserId));
    // A token of this row alone tells its client's requests from any that a
    // client of an earlier row sent before it was killed.
    static int rows = 0;
    const QString csrf_token = QStringLiteral("saved-csrf-token-%1").arg(++rows);
    secret_store::Write(settings, QStringLiteral("csrftoken"), csrf_token);
    settings.endGroup();
    settings.sync();
    const auto requests_of_this_row = [this, csrf_token]() {
        QList<vltest::ReceivedRequest> mine;
        for (const vltest::ReceivedRequest& request : platform_->Requests()) {
            if (CookieValue(request.headers.value(QStringLiteral("cookie")), QStringLiteral("csrftoken")) ==
                csrf_token)
                mine.append(request);
        }
        return mine;
    };
    // Every connection, the login window's after the refusal included.
    if (unknown_ca)
        platform_->FailTlsHandshakes(1000);

    QVERIFY(StartClient(platform_in_system_store ? platform_store_ : QString()));
    if (unknown_ca) {
        // The automatic login's request is refused at its handshake: the
        // server never reads it, and the client goes to its login window.
        const QByteArray request_line = "HandleError::received a reply from " +
                                        platform_->ApiRoot().toUtf8() + kOrgListPath.mid(1).toUtf8();
        const QByteArray refusal = "HandleError::error = SslHandshakeFailedError";
        QTRY_VERIFY_WITH_TIMEOUT(client_log_.contains(request_line) &&
                                     client_log_.indexOf(refusal, client_log_.indexOf(request_line)) > 0,
                                 kWaitMs);
        QVERIFY(requests_of_this_row().isEmpty());
        QCOMPARE(platform_->Handshakes(QStringLiteral("/chat")).size(), 0);
        QCOMPARE(platform_->Handshakes(QStringLiteral("/edu")).size(), 0);
        QCOMPARE(client_->state(), QProcess::Running);
        return;
    }
    // The first request of the automatic login is taken, then the main window
    // connects both real-time channels over the same trust.
    QTRY_VERIFY_WITH_TIMEOUT(!requests_of_this_row().isEmpty(), kWaitMs);
    const vltest::ReceivedRequest first = requests_of_this_row().first();
    QCOMPARE(first.path, kOrgListPath);
    QCOMPARE(CookieValue(first.headers.value(QStringLiteral("cookie")), QStringLiteral("sessionid")),
             vltest::DemoSessionId(kDemoUserId));
    QTRY_VERIFY_WITH_TIMEOUT(!platform_->Handshakes(QStringLiteral("/chat")).isEmpty() &&
                                 !platform_->Handshakes(QStringLiteral("/edu")).isEmpty(),
                             kWaitMs);
    QVERIFY2(!client_log_.contains("SslHandshakeFailedError"), client_log_.constData());
}
