/*
 * Uploads one byte to the local platform under different pairs of CA bundles and checks both the
 * result code and whether the request arrived. Setup starts the platform, points the upload zone
 * at it and makes an unrelated CA. The data rows name bundles by keyword, and the test turns the
 * keywords into file paths. The CA setting takes no client and so outlasts a call, which is why
 * every row sets both bundles again.
 */
#include "TrustTest.h"

#include "UploadCalls.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

void TrustTest::initTestCase()
{
    QVERIFY(platform_.Start());
    Qiniu_Global_Init(-1);
    const QByteArray host = platform_.UploadHost().toUtf8();
    Qiniu_Set_Zone_Host(Qiniu_Zone_Huadong, host.constData());
    Qiniu_Use_Zone_Huadong(1);

    const QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    other_ca_ = folder + QStringLiteral("/other-ca.pem");
    QProcess openssl;
    // With -x509 openssl writes a self-signed certificate rather than a request, and -nodes leaves
    // the key unencrypted, so no passphrase prompt can stall the run.
    openssl.start(
        QStringLiteral("openssl"),
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
         QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
         QStringLiteral("-keyout"), folder + QStringLiteral("/other-ca.key"), QStringLiteral("-out"),
         other_ca_, QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
         QStringLiteral("/CN=Unrelated Test CA")});
    QVERIFY(openssl.waitForFinished(30000));
    QCOMPARE(openssl.exitCode(), 0);
}

void TrustTest::cleanupTestCase()
{
    // Puts both bundles back to null, so the last row's choice does not stay set after this class.
    Qiniu_Set_Trusted_CAs(nullptr, nullptr);
    Qiniu_Global_Cleanup();
    platform_.Stop();
}

void TrustTest::ChecksHostAgainstBothBundles_data()
{
    QTest::addColumn<QString>("system_bundle");  // "default": the machine's; "platform", "other": those CAs
    QTest::addColumn<QString>("extra");          // "", "platform", "other", "missing"
    QTest::addColumn<int>("set_result");
    QTest::addColumn<bool>("trusted");

    QTest::newRow("system bundle and the platform's CA") << "default"
                                                         << "platform" << 0 << true;
    // Shows that the machine's bundle lacks the platform's CA, so the success in the row above
    // comes from the extra file.
    QTest::newRow("system bundle alone") << "default"
                                         << "" << 0 << false;
    QTest::newRow("system bundle and an unrelated CA") << "default"
                                                       << "other" << 0 << false;
    QTest::newRow("platform's CA as the system bundle") << "platform"
                                                        << "" << 0 << true;
    QTest::newRow("system bundle still counts beside an extra") << "platform"
                                                                << "other" << 0 << true;
    // A file that is missing makes the setter return -1, yet the upload must still succeed.
    QTest::newRow("extra file missing") << "platform"
                                        << "missing" << -1 << true;
    QTest::newRow("system bundle missing") << "missing"
                                           << "platform" << -1 << true;
}

void TrustTest::ChecksHostAgainstBothBundles()
{
    QFETCH(QString, system_bundle);
    QFETCH(QString, extra);
    QFETCH(int, set_result);
    QFETCH(bool, trusted);
    // "default" and "" fall through to an empty array; the call below passes null for them.
    auto file_of = [&](const QString& name) -> QByteArray {
        if (name == QLatin1String("platform"))
            return QFile::encodeName(platform_.CaFile());
        if (name == QLatin1String("other"))
            return QFile::encodeName(other_ca_);
        if (name == QLatin1String("missing"))
            return QByteArrayLiteral("/nonexistent/ca.pem");
        return QByteArray();
    };
    // Named arrays keep the paths alive while the call reads their constData() pointers.
    const QByteArray system_file = file_of(system_bundle);
    const QByteArray extra_file = file_of(extra);

    QCOMPARE(
        Qiniu_Set_Trusted_CAs(system_bundle == QLatin1String("default") ? nullptr : system_file.constData(),
                              extra_file.isEmpty() ? nullptr : extra_file.constData()),
        set_result);
    // The last check looks at recorded requests, so those of earlier rows must be gone.
    platform_.Reset();
    const QString key = QStringLiteral("trust.bin");
    const UploadOutcome outcome =
        PutBuffer(vltest::FakePlatform::MakeUploadToken(QStringLiteral("b"), key), key, "t");

    QCOMPARE(outcome.code, trusted ? 200 : int(Qiniu_Code_Transport));
    // An untrusted host never sees the request, token included.
    QCOMPARE(platform_.Requests().isEmpty(), !trusted);
}
