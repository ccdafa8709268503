/*
 * Starts a session bus with silent secret services, then saves a session id and a CSRF cookie and
 * checks that both land in the settings file, closed to group and others. The bus address travels
 * through the process environment, so it must be set before the first save, and it is taken out
 * again at the end.
 */
#include "SecretStoreBoundTest.h"

#include "common/MetaTypes.h"
#include "common/constants/AppConstants.h"
#include "session/CurrentUserInfo.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

void SecretStoreBoundTest::initTestCase()
{
    RegisterMetaTypes();
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        QSKIP("dbus-daemon is not installed");
    // A private session bus on which every secret-store service is
    // activatable but its program never takes the name: calls to it wait.
    for (const char* name :
         {"org.freedesktop.secrets", "org.kde.kwalletd5", "org.kde.kwalletd", "org.gnome.keyring"})
        QVERIFY(bus_.AddSilentService(QString::fromLatin1(name)));
    QVERIFY(bus_.Start());
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus_.Address().toUtf8());
    qunsetenv("XDG_CURRENT_DESKTOP");
}

void SecretStoreBoundTest::cleanupTestCase()
{
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

void SecretStoreBoundTest::SilentStoreFallsBackToPrivateSettings()
{
    SaveSessionid(QStringLiteral("sid-bound-1"));
    SaveCsrftokenCookie(QNetworkCookie("csrftoken", "csrf-bound-1"));

    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kApplicationName);
    QCOMPARE(settings.value(QStringLiteral("userinfo/sessionid")).toString(), QStringLiteral("sid-bound-1"));
    QCOMPARE(settings.value(QStringLiteral("userinfo/csrftoken")).toString(), QStringLiteral("csrf-bound-1"));
    // The mask holds group and other bits only, so owner access does not count: mode 0600 leaves
    // nothing, while 0640 would leave ReadGroup and fail.
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    QCOMPARE(QFile::permissions(settings.fileName()) & others, QFileDevice::Permissions());
    QCOMPARE(GetCurrentUserInfo().sessionid, QStringLiteral("sid-bound-1"));

    ClearCurrentUserInfo();
    QVERIFY(!settings.contains(QStringLiteral("userinfo/sessionid")));
}
