#include "SecretRoadTest.h"

#include "FakePlatform.h"
#include "PrivateSessionBus.h"
#include "ProgramRun.h"
#include "SecretSearch.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using endtoend::Secret;

namespace {

constexpr int kRoadBoundMs = 180000;  // a road; the test program has 400 s for both

// Points the client's settings at the platform, as scripts/run does.
bool ConfigureClient(const vltest::FakePlatform& platform)
{
    QProcess configure;
    configure.start(QStringLiteral("node"),
                    {vltest::SourceDir() + QStringLiteral("/tests/fakeplatform/configure-client.js"),
                     platform.StateDir() + QStringLiteral("/ready.json"),
                     QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)});
    return configure.waitForFinished(30000) && configure.exitStatus() == QProcess::NormalExit &&
           configure.exitCode() == 0;
}

// What the client keeps in the secret store is secret by its own account.
QList<Secret> StoredSecrets(const QJsonObject& store)
{
    QList<Secret> secrets;
    for (const QJsonValue& folder : store) {
        const QJsonObject entries = folder.toObject();
        for (auto it = entries.begin(); it != entries.end(); ++it)
            secrets.append(
                {QStringLiteral("stored secret \"%1\"").arg(it.key()), it.value().toString().toUtf8()});
    }
    return secrets;
}

// Kept as <build tree>/endtoend/road-<name>.log for a look after the run.
void KeepOutput(const QString& name, const QByteArray& output)
{
    const QString folder = vltest::BinaryDir() + QStringLiteral("/endtoend");
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/road-") + name + QStringLiteral(".log"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(output);
}

}  // namespace

void SecretRoadTest::WholeRoadLeavesNoSecret_data()
{
    QTest::addColumn<QString>("login");
    QTest::newRow("password") << QStringLiteral("password");
    QTest::newRow("QR code") << QStringLiteral("qrcode");
}

void SecretRoadTest::WholeRoadLeavesNoSecret()
{
    QFETCH(QString, login);
    // Each road is a first start of the client.
    for (const QString& folder : endtoend::ClientFolders()) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        QSKIP("dbus-daemon is not installed");
    // The desktop's secret store, as a user has one.
    vltest::PrivateSessionBus bus;
    QVERIFY(bus.Start());
    QVERIFY(bus.StartSecretStore(0));

    vltest::FakePlatform::Options options;
    options.demo = true;
    options.write_settings = false;
    vltest::FakePlatform platform(options);
    QVERIFY(platform.Start());
    QVERIFY(ConfigureClient(platform));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.Address());
    environment.insert(QStringLiteral("VL_ROAD_PLATFORM"), platform.StateDir());
    environment.insert(QStringLiteral("VL_ROAD_LOGIN"), login);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The log as shipped: every category's debug lines, in the default pattern.
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));
    environment.remove(QStringLiteral("QT_MESSAGE_PATTERN"));
    // scripts/run starts the client in its sandbox, where the image cache
    // ("cache" under the working folder) is the cache folder.
    const QString sandbox = vltest::SandboxEnvironment::Current()->Root();
    const vltest::ProgramRun road = vltest::RunProgram(QStringLiteral(VL_ROAD_PROGRAM), QStringList(),
                                                       environment, kRoadBoundMs, sandbox);
    KeepOutput(login + QStringLiteral("-stdout"), road.output);
    KeepOutput(login + QStringLiteral("-stderr"), road.log);
    if (road.exit_code != 0)
        qWarning().noquote() << "the scripted user's run:\n" << QString::fromUtf8(road.output);
    QCOMPARE(road.exit_code, 0);

    const QJsonObject issued =
        platform.Control(QStringLiteral("GET"), QStringLiteral("/demo/issued")).toObject();
    // The road got each kind it could: the search below looks for real values.
    for (const char* kind : {"session_ids", "csrf_tokens", "upload_tokens"})
        QVERIFY2(!issued.value(QLatin1String(kind)).toArray().isEmpty(), kind);
    QList<Secret> secrets = endtoend::RoadSecrets(issued);
    const QList<Secret> stored = StoredSecrets(bus.SecretStoreContent());
    QVERIFY2(!stored.isEmpty(), "the client put nothing in the secret store");
    secrets += stored;

    // What the client logs before the test framework hands the log back to
    // standard error lands in the framework's output. The debug lines are
    // there: the search looks at the log as shipped.
    const QByteArray log = road.output + road.log;
    QVERIFY(road.log.contains("vl.mainwindow: "));
    QStringList leaks = endtoend::FindSecrets(log, QStringLiteral("log"), secrets);
    leaks += endtoend::FindSecretsInFiles(endtoend::ClientFolders(), sandbox, secrets);
    QVERIFY2(leaks.isEmpty(), qPrintable(leaks.join(QStringLiteral("; "))));
}
