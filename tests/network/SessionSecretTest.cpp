#include "SessionSecretTest.h"

#include "common/MetaTypes.h"
#include "common/constants/AppConstants.h"

#include <QJsonObject>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

namespace {
const QString kStoreKey = QStringLiteral("userinfo/sessionid");
}

void SessionSecretTest::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        QSKIP("dbus-daemon is not installed");
    RegisterMetaTypes();
    QVERIFY(home_.isValid());
    QVERIFY(bus_.Start());
    QVERIFY(bus_.StartSecretStore(0));
}

vltest::ProgramRun SessionSecretTest::Probe(const QStringList& arguments) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home_.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_.Address());
    environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    return vltest::RunProgram(QStringLiteral(SESSION_PROBE_PROGRAM), arguments, environment);
}

QVariant SessionSecretTest::Setting(const QString& key) const
{
    return QSettings(home_.filePath(QStringLiteral("config/quenbit/VLVezudiderorirIvovev.conf")),
                     QSettings::IniFormat)
        .value(key);
}

void SessionSecretTest::NewerFileCopyWinsAndMovesIntoStore()
{
    const auto stored = [this] {
        return bus_.SecretStoreContent().value(kApplicationName).toObject().value(kStoreKey).toString();
    };
    // A login while the store answers: the session id lives in the store alone.
    QCOMPARE(Probe({QStringLiteral("save"), QStringLiteral("sid-old")}).exit_code, 0);
    QCOMPARE(stored(), QStringLiteral("sid-old"));
    QVERIFY(!Setting(kStoreKey).isValid());

    // The next login finds the store silent: its session id goes to the file.
    QVERIFY(bus_.StartSecretStore(-1));
    QCOMPARE(Probe({QStringLiteral("save"), QStringLiteral("sid-new")}).exit_code, 0);
    QCOMPARE(Setting(kStoreKey).toString(), QStringLiteral("sid-new"));

    // With the store back, the newer copy wins, moves into the store and
    // leaves the file.
    QVERIFY(bus_.StartSecretStore(0));
    const vltest::ProgramRun read = Probe({QStringLiteral("read")});
    QCOMPARE(read.exit_code, 0);
    QCOMPARE(read.output, QByteArray("sid-new\n"));
    QCOMPARE(stored(), QStringLiteral("sid-new"));
    QVERIFY(!Setting(kStoreKey).isValid());
    QCOMPARE(Probe({QStringLiteral("read")}).output, QByteArray("sid-new\n"));

    // A store that never answers leaves the session unknown, and says why.
    QVERIFY(bus_.StartSecretStore(-1));
    const vltest::ProgramRun silent = Probe({QStringLiteral("read")});
    QCOMPARE(silent.output, QByteArray("\n"));
    QVERIFY2(silent.log.contains("lives in the secret store, which does not answer"), silent.log.constData());
    QVERIFY(!Setting(kStoreKey).isValid());
    QVERIFY(bus_.StartSecretStore(0));
    QCOMPARE(stored(), QStringLiteral("sid-new"));
}
