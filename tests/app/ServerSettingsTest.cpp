#include "ServerSettingsTest.h"

#include "common/ServerSettings.h"

#include <QSettings>
#include <QTest>

void ServerSettingsTest::DefaultsAreHttpsAndWellFormed()
{
    ServerSettings::Reload();
    const ServerSettings& s = ServerSettings::instance();
    QVERIFY(s.ApiRoot().startsWith(QLatin1String("https://")));
    QVERIFY(s.ApiRoot().endsWith(QLatin1Char('/')));
    QVERIFY(!s.ApiOrigin().endsWith(QLatin1Char('/')));
    QCOMPARE(s.ApiOrigin() + QLatin1Char('/'), s.ApiRoot());
    QCOMPARE(s.EduOrigin(), s.ApiOrigin());
    QVERIFY(!s.ApiHost().isEmpty());
    QVERIFY(!s.ApiHost().contains(QLatin1Char('/')));
}

void ServerSettingsTest::SettingsOverrideDefaults()
{
    {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("quenbit"),
                           QStringLiteral("VLVezudiderorirIvovev"));
        settings.setValue(QStringLiteral("server/api_root"), QStringLiteral("https://127.0.0.1:4443"));
        settings.setValue(QStringLiteral("server/chat_origin"), QStringLiteral("https://127.0.0.1:4443/"));
    }
    ServerSettings::Reload();
    const ServerSettings& s = ServerSettings::instance();
    QCOMPARE(s.ApiRoot(), QStringLiteral("https://127.0.0.1:4443/"));
    QCOMPARE(s.ApiHost(), QStringLiteral("127.0.0.1"));
    QCOMPARE(s.ChatOrigin(), QStringLiteral("https://127.0.0.1:4443"));
    QCOMPARE(s.EduOrigin(), QStringLiteral("https://127.0.0.1:4443"));
}
