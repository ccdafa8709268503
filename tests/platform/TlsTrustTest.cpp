/*
 * Checks which certificate authorities make a client accept the fake platform's HTTPS server, how
 * the CA list is loaded, and what handshake failures and a restart look like from outside. One
 * platform is started for the whole class and is not reset between tests, so replies set by one
 * test stay until the restart. Tests that need the platform's CA install it themselves through
 * ServerSettings, which changes the default SSL configuration of the whole process. Requests go
 * through Fetch, whose result holds the network error, SSL errors, HTTP status and body.
 */
#include "TlsTrustTest.h"

#include "FakePlatform.h"
#include "Fetch.h"
#include "common/ServerSettings.h"
#include "common/TrustedCertificates.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that cannot be opened gives an empty array, just like an empty file.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TlsTrustTest::TlsTrustTest() = default;
TlsTrustTest::~TlsTrustTest() = default;

void TlsTrustTest::initTestCase()
{
    platform_ = std::make_unique<vltest::FakePlatform>();
    QVERIFY(platform_->Start());
    // Read again after the start, so that the settings compared below are taken while the server
    // is up.
    ServerSettings::Reload();
}

void TlsTrustTest::cleanupTestCase()
{
    platform_.reset();
}

void TlsTrustTest::SettingsPointEveryAddressAtTheServer()
{
    const ServerSettings& s = ServerSettings::instance();
    QCOMPARE(s.ApiRoot(), platform_->ApiRoot());
    QCOMPARE(s.ApiHost(), QStringLiteral("127.0.0.1"));
    QCOMPARE(s.WebRoot(), platform_->ApiRoot());
    QCOMPARE(s.ChatOrigin(), platform_->Origin());
    QCOMPARE(s.EduOrigin(), platform_->Origin());
    QCOMPARE(s.UploadHost(), platform_->UploadHost());
    // Only the origin is compared here, with the slash after it so that a longer port number
    // cannot match by its first digits.
    QVERIFY(s.AgreementUrl().startsWith(platform_->Origin() + QLatin1Char('/')));
    QCOMPARE(s.CaCertificatesFile(), platform_->CaFile());
    QVERIFY(ReadFile(s.CaCertificatesFile()).contains("BEGIN CERTIFICATE"));
}

void TlsTrustTest::UntrustedCaIsRefused_data()
{
    QTest::addColumn<bool>("with_other_platform_ca");
    QTest::newRow("system CAs only") << false;
    QTest::newRow("CA of another instance") << true;
}

// Runs before the CA is installed process-wide, and pins the trusted CAs per
// request, so the outcome does not depend on the order of the tests.
void TlsTrustTest::UntrustedCaIsRefused()
{
    QFETCH(bool, with_other_platform_ca);
    QList<QSslCertificate> cas = QSslConfiguration::systemCaCertificates();
    vltest::FakePlatform other(vltest::FakePlatform::Options{false, false});
    if (with_other_platform_ca) {
        QVERIFY(other.Start());
        // The two instances must have different CAs, or the second row would trust the very server
        // it expects to reject.
        QVERIFY(ReadFile(other.CaFile()) != ReadFile(platform_->CaFile()));
        cas += QSslCertificate::fromPath(other.CaFile());
    }
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setCaCertificates(cas);
    QNetworkRequest request(QUrl(platform_->ApiRoot() + QStringLiteral("kqorg-mine-organization/")));
    // A configuration set on the request takes the place of the process-wide default, so a CA
    // installed there has no effect here.
    request.setSslConfiguration(config);
    QNetworkAccessManager manager;
    const FetchResult result = Fetch(manager, request);
    QVERIFY(result.finished);
    QCOMPARE(result.error, QNetworkReply::SslHandshakeFailedError);
    QVERIFY(!result.ssl_errors.isEmpty());
    // The handshake failed before any HTTP was exchanged, so there is no status code.
    QCOMPARE(result.status, 0);
}

void TlsTrustTest::InstalledCaIsTrusted_data()
{
    // The host is also checked against the certificate, so both rows pass only if it covers the
    // address as well as the name.
    QTest::addColumn<QString>("host");
    QTest::newRow("IP address") << QStringLiteral("127.0.0.1");
    QTest::newRow("host name") << QStringLiteral("localhost");
}

void TlsTrustTest::InstalledCaIsTrusted()
{
    QFETCH(QString, host);
    QVERIFY(ServerSettings::instance().InstallCaCertificates());
    platform_->SetJsonReply(QStringLiteral("GET"), QStringLiteral("/kqorg-mine-organization/"), 200,
                            QJsonArray{QJsonObject{{QStringLiteral("id"), 7}}});
    QNetworkAccessManager manager;
    const QUrl url(QStringLiteral("https://%1:%2/kqorg-mine-organization/").arg(host).arg(platform_->Port()));
    const FetchResult result = Fetch(manager, QNetworkRequest(url));
    QVERIFY(result.finished);
    QCOMPARE(result.error, QNetworkReply::NoError);
    QVERIFY(result.ssl_errors.isEmpty());
    QCOMPARE(result.status, 200);
    // The body is compared as bytes, so it must be compact JSON without spaces.
    QCOMPARE(result.body, QByteArray("[{\"id\":7}]"));
}

void TlsTrustTest::InstalledCaLeavesTheSystemStoreUnread()
{
    // The system CAs stay trusted through OpenSSL's lookup in the system's
    // folders (the start-up tests of tests/app run the client against a
    // system store of their own); parsing them into the list would cost
    // every start some 200 ms.
    QVERIFY(ServerSettings::instance().InstallCaCertificates());
    // Installing a second time must not add the CA again: the list compared below has exactly one
    // entry.
    QVERIFY(ServerSettings::instance().InstallCaCertificates());
    const QList<QSslCertificate> test_ca = QSslCertificate::fromPath(platform_->CaFile(), QSsl::Pem);
    QCOMPARE(test_ca.size(), 1);
    QCOMPARE(QSslConfiguration::defaultConfiguration().caCertificates(), test_ca);
}

void TlsTrustTest::TrustedListIsReadOnceUntilTheFileChanges()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("cas.pem"));
    const QByteArray platform_ca = ReadFile(platform_->CaFile());
    // Replaces the whole file and reports a short write as failure; the file is closed on return,
    // before anything loads it.
    const auto write = [&path](const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    };
    QVERIFY(write(platform_ca));

    {
        // The object lives only to the end of this block, so it is gone before the first list is
        // asked for.
        const TrustedCertificatesLoad load(path);
    }
    const QList<QSslCertificate> first = LoadTrustedCertificates(path);
    const QList<QSslCertificate> again = LoadTrustedCertificates(path);
    QCOMPARE(first, QSslCertificate::fromPath(platform_->CaFile(), QSsl::Pem));
    // One read shared by every caller: the same list, not an equal copy.
    QVERIFY(again.isSharedWith(first));

    // A second CA appended (a size change at least) is read anew.
    const QList<QSslCertificate> other = QSslConfiguration::systemCaCertificates().mid(0, 1);
    // The test borrows a system CA as the second certificate, so it needs a machine that has at
    // least one.
    QCOMPARE(other.size(), 1);
    QVERIFY(write(platform_ca + other.first().toPem()));
    const QList<QSslCertificate> rewritten = LoadTrustedCertificates(path);
    QCOMPARE(rewritten.size(), 2);
    // The list keeps the order of the file, so the appended CA comes last.
    QCOMPARE(rewritten.last(), other.first());

    // Text without a certificate and an empty path both give an empty list; the entries loaded
    // before must not linger.
    QVERIFY(write("not a certificate"));
    QVERIFY(LoadTrustedCertificates(path).isEmpty());
    QVERIFY(LoadTrustedCertificates(QString()).isEmpty());
}

void TlsTrustTest::ArmedHandshakesFailOnAKeptConnection()
{
    QVERIFY(ServerSettings::instance().InstallCaCertificates());
    const QNetworkRequest request(QUrl(platform_->ApiRoot() + QStringLiteral("kqqrcode-login/")));
    QNetworkAccessManager manager;
    // The manager keeps this connection open for the next request.
    QCOMPARE(Fetch(manager, request).status, 404);

    // An open connection needs no new handshake, so the failure below also shows that the request
    // did not go over the one kept from before.
    platform_->FailTlsHandshakes(1);
    const FetchResult failed = Fetch(manager, request);
    QVERIFY(failed.finished);
    QCOMPARE(failed.error, QNetworkReply::SslHandshakeFailedError);
    QVERIFY(!failed.ssl_errors.isEmpty());
    QCOMPARE(failed.status, 0);

    // One connection was armed: the next handshake succeeds again.
    const FetchResult after = Fetch(manager, request);
    // No reply is set for this path, so a 404 is the sign of success here: the handshake passed
    // and the server answered.
    QCOMPARE(after.error, QNetworkReply::ContentNotFoundError);
    QCOMPARE(after.status, 404);
}

void TlsTrustTest::RestartKeepsPortAndCertificate()
{
    QVERIFY(ServerSettings::instance().InstallCaCertificates());
    const quint16 port = platform_->Port();
    const QByteArray ca = ReadFile(platform_->CaFile());
    // Set only to be lost: after the restart the same path must give 404.
    platform_->SetJsonReply(QStringLiteral("GET"), QStringLiteral("/before/"), 200, QJsonObject());
    QVERIFY(platform_->Restart());
    QVERIFY(platform_->IsRunning());
    QCOMPARE(platform_->Port(), port);
    QCOMPARE(ReadFile(platform_->CaFile()), ca);

    // A new process: what the old one was told is gone, the trust is not.
    QNetworkAccessManager manager;
    const FetchResult result =
        Fetch(manager, QNetworkRequest(QUrl(platform_->ApiRoot() + QStringLiteral("before/"))));
    QCOMPARE(result.error, QNetworkReply::ContentNotFoundError);
    QCOMPARE(result.status, 404);
    // Just the request made after the restart is counted; those of the earlier tests went with the
    // old process.
    QCOMPARE(platform_->Requests().size(), 1);
}
