/*
 * Tests the server addresses read from the settings and the check that decides which web pages
 * belong to the platform. A case writes its values with QSettings, calls ServerSettings::Reload
 * and then looks at the shared instance. The saved values are not removed afterwards, so the order
 * of the slots matters: the defaults are checked before another case overrides them.
 */
#include "ServerSettingsTest.h"

#include "common/ServerSettings.h"
#include "common/WebPageAddress.h"

#include <QSettings>
#include <QTest>

void ServerSettingsTest::DefaultsAreHttpsAndWellFormed()
{
    ServerSettings::Reload();
    const ServerSettings& s = ServerSettings::instance();
    QVERIFY(s.ApiRoot().startsWith(QLatin1String("https://")));
    QVERIFY(s.ApiRoot().endsWith(QLatin1Char('/')));
    QVERIFY(!s.ApiOrigin().endsWith(QLatin1Char('/')));
    // The root is the origin plus one slash, so a relative path can be appended to the root
    // directly.
    QCOMPARE(s.ApiOrigin() + QLatin1Char('/'), s.ApiRoot());
    QCOMPARE(s.EduOrigin(), s.ApiOrigin());
    QVERIFY(!s.ApiHost().isEmpty());
    QVERIFY(!s.ApiHost().contains(QLatin1Char('/')));
}

void ServerSettingsTest::SettingsOverrideDefaults()
{
    {
        // The inner block destroys the QSettings object, which writes its values out before Reload
        // reads them.
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("quenbit"),
                           QStringLiteral("VLVezudiderorirIvovev"));
        settings.setValue(QStringLiteral("server/api_root"), QStringLiteral("https://127.0.0.1:4443"));
        settings.setValue(QStringLiteral("server/chat_origin"), QStringLiteral("https://127.0.0.1:4443/"));
    }
    ServerSettings::Reload();
    const ServerSettings& s = ServerSettings::instance();
    // The root was saved without its final slash and gains one, the chat origin was saved with one
    // and loses it. The host comes without the port, and the edu origin, which was not set,
    // follows the API root.
    QCOMPARE(s.ApiRoot(), QStringLiteral("https://127.0.0.1:4443/"));
    QCOMPARE(s.ApiHost(), QStringLiteral("127.0.0.1"));
    QCOMPARE(s.ChatOrigin(), QStringLiteral("https://127.0.0.1:4443"));
    QCOMPARE(s.EduOrigin(), QStringLiteral("https://127.0.0.1:4443"));
}

// A page is accepted when scheme, host and port match the web root and its path lies under the
// root's path. With the root /app/, "/app/../other" resolves to /other and is refused, and
// /application is refused although it begins with /app.
void ServerSettingsTest::PlatformWebPages_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("page under the web root") << "https://web.example.cn/app/meeting?id=1&token=x" << true;
    QTest::newRow("the web root itself") << "https://web.example.cn/app/" << true;
    QTest::newRow("default port written out") << "https://web.example.cn:443/app/room" << true;
    QTest::newRow("host in capitals") << "https://WEB.example.cn/app/room" << true;
    QTest::newRow("path outside the root") << "https://web.example.cn/other/room" << false;
    QTest::newRow("dot segments leaving the root") << "https://web.example.cn/app/../other" << false;
    QTest::newRow("path sharing the root's prefix") << "https://web.example.cn/application" << false;
    QTest::newRow("plain http") << "http://web.example.cn/app/room" << false;
    QTest::newRow("host with the root's name in front") << "https://web.example.cn.evil.test/app/" << false;
    QTest::newRow("another port") << "https://web.example.cn:8443/app/room" << false;
    QTest::newRow("user info") << "https://someone@web.example.cn/app/room" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("empty") << "" << false;
}

void ServerSettingsTest::PlatformWebPages()
{
    QFETCH(QString, address);
    QFETCH(bool, accepted);
    {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("quenbit"),
                           QStringLiteral("VLVezudiderorirIvovev"));
        // The final slash belongs to the root the rows are written for.
        settings.setValue(QStringLiteral("server/web_root"), QStringLiteral("https://web.example.cn/app/"));
    }
    ServerSettings::Reload();
    QCOMPARE(web_page_address::IsPlatformWebPage(QUrl(address)), accepted);
}
