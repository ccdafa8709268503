#include "StorePasswordTest.h"

#include "PrivateSessionBus.h"
#include "ProgramRun.h"
#include "SqlCipherRegistration.h"

#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kInstallationKey = QStringLiteral("database/installation_password");
const QString kSettingKey = QStringLiteral("database/password");

// The folders of one installation of the client, empty at first.
class Installation {
public:
    Installation()
    {
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("HOME"), folder_.path());
        environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), folder_.filePath(QStringLiteral("config")));
        environment_.insert(QStringLiteral("XDG_DATA_HOME"), folder_.filePath(QStringLiteral("data")));
        environment_.insert(QStringLiteral("XDG_CACHE_HOME"), folder_.filePath(QStringLiteral("cache")));
        // No session bus: no secret store answers, so the password goes to
        // the owner-only settings file, where the test can see it.
        environment_.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        // Every line the store can log, so none of them may hold the password.
        environment_.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=true"));
    }

    // The secret store on this bus answers instead.
    void UseBus(const QString& address)
    {
        environment_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        environment_.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    }

    vltest::ProgramRun Probe(const QStringList& arguments) const
    {
        return vltest::RunProgram(QStringLiteral(STORE_PROBE_PROGRAM), arguments, environment_);
    }

    QString SettingsPath() const
    {
        return folder_.filePath(QStringLiteral("config/quenbit/VLVezudiderorirIvovev.conf"));
    }
    QString DatabasePath() const
    {
        return folder_.filePath(
            QStringLiteral("data/quenbit/VLVezudiderorirIvovev/vlVezudiderorirIvovev.db"));
    }
    QVariant Setting(const QString& key) const
    {
        return QSettings(SettingsPath(), QSettings::IniFormat).value(key);
    }
    void SetSetting(const QString& key, const QString& value) const
    {
        QSettings settings(SettingsPath(), QSettings::IniFormat);
        settings.setValue(key, value);
        settings.sync();
    }

private:
    QTemporaryDir folder_;
    QProcessEnvironment environment_;
};

// Whether the store's tables can be read from the file with this password.
bool OpensWith(const QString& path, const QString& password)
{
    RegisterSqlCipherDriver();
    const QString name = QStringLiteral("password-check");
    bool readable = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(SqlCipherDriverName(), name);
        database.setDatabaseName(path);
        database.setPassword(password);
        if (database.open()) {
            QSqlQuery query(database);
            readable = query.exec(QStringLiteral("select count(*) from NoticeMessage")) && query.next();
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
    return readable;
}

bool IsPrintableAscii(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F)
            return false;
    }
    return true;
}

}  // namespace

void StorePasswordTest::PasswordOutlivesTheRun_data()
{
    QTest::addColumn<QString>("setting");

    QTest::newRow("made by the installation") << QString();
    QTest::newRow("from the setting") << QStringLiteral("an explicit password");
    QTest::newRow("setting with quotes") << QStringLiteral("it's \"quoted\"; --");
}

void StorePasswordTest::PasswordOutlivesTheRun()
{
    QFETCH(QString, setting);

    Installation installation;
    if (!setting.isEmpty())
        installation.SetSetting(kSettingKey, setting);

    const vltest::ProgramRun first =
        installation.Probe({QStringLiteral("store"), QStringLiteral("kept across runs")});
    QCOMPARE(first.exit_code, 0);
    const QString made = installation.Setting(kInstallationKey).toString();
    if (setting.isEmpty()) {
        QCOMPARE(made.size(), 29);
        QVERIFY(IsPrintableAscii(made));
        QCOMPARE(QFile::permissions(installation.SettingsPath()),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                     QFileDevice::WriteUser);
        // Each installation has a password of its own.
        Installation other;
        QCOMPARE(other.Probe({QStringLiteral("list")}).exit_code, 0);
        const QString other_made = other.Setting(kInstallationKey).toString();
        QCOMPARE(other_made.size(), 29);
        QVERIFY(other_made != made);
    } else {
        QVERIFY(made.isEmpty());
    }
    const QString password = setting.isEmpty() ? made : setting;

    // The next run keys the file with the same password.
    const vltest::ProgramRun second = installation.Probe({QStringLiteral("list")});
    QCOMPARE(second.exit_code, 0);
    QCOMPARE(second.output, QByteArray("kept across runs\n"));
    QCOMPARE(installation.Setting(kInstallationKey).toString(), made);
    QVERIFY(OpensWith(installation.DatabasePath(), password));

    for (const vltest::ProgramRun* run : {&first, &second}) {
        QVERIFY2(run->log.contains("NoticeMessage"), run->log.constData());
        QVERIFY(!run->log.contains(password.toUtf8()));
        QVERIFY(!run->output.contains(password.toUtf8()));
    }
}

void StorePasswordTest::PasswordInSlowOrSilentStore_data()
{
    QTest::addColumn<double>("delay_s");
    QTest::addColumn<bool>("answers");
    // The store's backend gives up on a call after half a second: "late" is
    // many calls each answered just in time.
    QTest::newRow("store answers") << 0.0 << true;
    QTest::newRow("store answers late") << 0.4 << true;
    QTest::newRow("store never answers") << -1.0 << false;
}

void StorePasswordTest::PasswordInSlowOrSilentStore()
{
    QFETCH(double, delay_s);
    QFETCH(bool, answers);
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        QSKIP("dbus-daemon is not installed");
    vltest::PrivateSessionBus bus;
    QVERIFY(bus.Start());
    QVERIFY(bus.StartSecretStore(0));
    Installation installation;
    installation.UseBus(bus.Address());

    // The first run makes the password and keeps it in the store alone.
    QCOMPARE(installation.Probe({QStringLiteral("store"), QStringLiteral("first run")}).exit_code, 0);
    const QString password = bus.SecretStoreContent()
                                 .value(QStringLiteral("VLVezudiderorirIvovev"))
                                 .toObject()
                                 .value(kInstallationKey)
                                 .toString();
    QCOMPARE(password.size(), 29);
    QVERIFY(!installation.Setting(kInstallationKey).isValid());

    QVERIFY(bus.StartSecretStore(delay_s));
    const vltest::ProgramRun run =
        installation.Probe({QStringLiteral("storelist"), QStringLiteral("second run")});
    // No new password in either case: the file keeps the one it was made with.
    QVERIFY(!installation.Setting(kInstallationKey).isValid());
    QVERIFY(OpensWith(installation.DatabasePath(), password));
    QCOMPARE(run.exit_code, 0);
    if (delay_s > 0)
        QVERIFY2(run.log.contains("slow to answer; waiting for it"), run.log.constData());
    if (answers) {
        QCOMPARE(run.output, QByteArray("second run\nfirst run\n"));
    } else {
        // This run's notice is listed from memory, and said to be so.
        QCOMPARE(run.output, QByteArray("second run\n"));
        QVERIFY2(run.log.contains("kept in memory only"), run.log.constData());
    }
    QVERIFY(!run.log.contains(password.toUtf8()));

    // Once the store answers again, the file holds what was stored in it.
    QVERIFY(bus.StartSecretStore(0));
    const vltest::ProgramRun after = installation.Probe({QStringLiteral("list")});
    QCOMPARE(after.exit_code, 0);
    QCOMPARE(after.output, answers ? QByteArray("second run\nfirst run\n") : QByteArray("first run\n"));
}

void StorePasswordTest::NotMadeOffTheGuiThread()
{
    Installation installation;
    const vltest::ProgramRun run = installation.Probe({QStringLiteral("offthread")});
    QCOMPARE(run.exit_code, 0);
    QCOMPARE(run.output, QByteArray("0\n"));
    QVERIFY2(run.log.contains("not resolved on the GUI thread"), run.log.constData());
    QVERIFY(!installation.Setting(kInstallationKey).isValid());
}
