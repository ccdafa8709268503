#include "SecretStoreBoundTest.h"

#include "common/MetaTypes.h"
#include "common/constants/AppConstants.h"
#include "session/CurrentUserInfo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

namespace {

bool WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

}  // namespace

void SecretStoreBoundTest::initTestCase()
{
    RegisterMetaTypes();
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        QSKIP("dbus-daemon is not installed");
    QVERIFY(bus_dir_.isValid());

    // A private session bus on which every secret-store service is
    // activatable but its program never takes the name: calls to it wait.
    const QString dir = bus_dir_.path();
    QVERIFY(QDir(dir).mkpath(QStringLiteral("services")));
    const QByteArray config =
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
        "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig><type>session</type><listen>unix:path=" +
        dir.toUtf8() + "/bus</listen><servicedir>" + dir.toUtf8() +
        "/services</servicedir><policy context=\"default\"><allow send_destination=\"*\"/><allow own=\"*\"/>"
        "</policy><limit name=\"service_start_timeout\">120000</limit></busconfig>\n";
    QVERIFY(WriteFile(dir + QStringLiteral("/session.conf"), config));
    for (const char* name :
         {"org.freedesktop.secrets", "org.kde.kwalletd5", "org.kde.kwalletd", "org.gnome.keyring"}) {
        QVERIFY(WriteFile(
            dir + QStringLiteral("/services/") + QString::fromLatin1(name) + QStringLiteral(".service"),
            QByteArray("[D-BUS Service]\nName=") + name + "\nExec=/bin/sleep 10\n"));
    }
    bus_.start(daemon, {QStringLiteral("--config-file=") + dir + QStringLiteral("/session.conf"),
                        QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    QVERIFY(bus_.waitForStarted(10000));
    QByteArray address;
    QElapsedTimer waited;
    waited.start();
    while (!address.contains('\n') && waited.elapsed() < 10000) {
        bus_.waitForReadyRead(1000);
        address += bus_.readAllStandardOutput();
    }
    QVERIFY2(address.contains('\n'), bus_.readAllStandardError().constData());
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.trimmed());
    qunsetenv("XDG_CURRENT_DESKTOP");
}

void SecretStoreBoundTest::cleanupTestCase()
{
    if (bus_.state() != QProcess::NotRunning) {
        bus_.kill();
        bus_.waitForFinished(10000);
    }
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

void SecretStoreBoundTest::SilentStoreFallsBackToPrivateSettings()
{
    SaveSessionid(QStringLiteral("sid-bound-1"));
    SaveCsrftokenCookie(QNetworkCookie("csrftoken", "csrf-bound-1"));

    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kApplicationName);
    QCOMPARE(settings.value(QStringLiteral("userinfo/sessionid")).toString(), QStringLiteral("sid-bound-1"));
    QCOMPARE(settings.value(QStringLiteral("userinfo/csrftoken")).toString(), QStringLiteral("csrf-bound-1"));
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    QCOMPARE(QFile::permissions(settings.fileName()) & others, QFileDevice::Permissions());
    QCOMPARE(GetCurrentUserInfo().sessionid, QStringLiteral("sid-bound-1"));

    ClearCurrentUserInfo();
    QVERIFY(!settings.contains(QStringLiteral("userinfo/sessionid")));
}
