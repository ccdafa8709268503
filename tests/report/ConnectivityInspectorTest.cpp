/*
 * Runs the connectivity inspector on a shell script that takes the place of ping, and checks the
 * levels it emits and the tip on the panel's icon. The script's path goes into the user settings
 * once; the reply time reaches it through an environment variable, which must be set before
 * StartPing because a process gets its environment when it starts. The script pauses 0.2 s between
 * header and reply so that the two can be graded separately, and its final exec makes the sleep
 * the very process that is killed.
 */
#include "ConnectivityInspectorTest.h"

#include "TestEnvironment.h"
#include "common/constants/AppConstants.h"
#include "report/NetworkConnectivityInspector.h"
#include "report/ReportControlForm.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {

// Prints ping's header and one line of the reply time in $VL_FAKE_PING_REPLY
// ("timeout": the line of an echo that got no answer), then waits to be
// killed, as an endless ping does. Its arguments go to $VL_FAKE_PING_ARGS.
const char kFakePing[] = R"(#!/bin/sh
printf '%s ' "$@" > "$VL_FAKE_PING_ARGS"
echo "PING $3 ($3) 56(84) bytes of data."
sleep 0.2
if [ "$VL_FAKE_PING_REPLY" = timeout ]; then
  echo "no answer yet for icmp_seq=1"
else
  echo "64 bytes from $3: icmp_seq=1 ttl=64 time=$VL_FAKE_PING_REPLY ms"
fi
exec sleep 600
)";

QString ArgsFile()
{
    return vltest::SandboxEnvironment::Current()->Root() + QStringLiteral("/ping-args.txt");
}

}  // namespace

void ConnectivityInspectorTest::initTestCase()
{
    const QString script = vltest::SandboxEnvironment::Current()->Root() + QStringLiteral("/fake-ping");
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kFakePing);
    // Closing flushes the script and must precede the first run, as Linux refuses to execute a
    // file that is still open for writing.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kApplicationName);
    settings.setValue(QStringLiteral("programs/ping"), script);
    qputenv("VL_FAKE_PING_ARGS", ArgsFile().toLocal8Bit());
}

// 64 and 65 lie on either side of the limit between the two best levels. The tip is the same for
// 300 ms and for no answer, so only the level tells those rows apart.
void ConnectivityInspectorTest::GradesWhatPingPrints_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("tip");
    QTest::newRow("64 ms") << "64" << 0 << "网络状况良好";
    QTest::newRow("65 ms") << "65" << 1 << "网络状况一般";
    QTest::newRow("128 ms") << "128" << 2 << "网络状况较差";
    QTest::newRow("300 ms") << "300" << 3 << "网络状况很差";
    QTest::newRow("timeout") << "timeout" << 4 << "网络状况很差";
}

void ConnectivityInspectorTest::GradesWhatPingPrints()
{
    QFETCH(QString, reply);
    QFETCH(int, level);
    QFETCH(QString, tip);
    qputenv("VL_FAKE_PING_REPLY", reply.toLatin1());
    ReportControlForm panel;
    NetworkConnectivityInspector inspector(QStringLiteral("api.example.test"));
    QSignalSpy states(&inspector, &NetworkConnectivityInspector::UpdateConnectivityState);
    connect(&inspector, &NetworkConnectivityInspector::UpdateConnectivityState, &panel,
            &ReportControlForm::OnUpdateNetworkConnectivityState);
    // Before any grade: the good icon without a tip.
    QVERIFY(panel.connectivity_label()->toolTip().isEmpty());
    inspector.StartPing();
    // The header grades as no reply; the reply line then gives its level.
    QTRY_VERIFY_WITH_TIMEOUT(states.size() >= 2, 10000);
    // In the timeout row both states are 4, so there the count of two shows that the second line
    // was graded.
    QCOMPARE(int(states.first().at(0).value<NetworkConnectivityState>()), 4);
    QCOMPARE(int(states.last().at(0).value<NetworkConnectivityState>()), level);
    QCOMPARE(panel.connectivity_label()->toolTip(), tip);
    QFile args(ArgsFile());
    QVERIFY(args.open(QIODevice::ReadOnly));
    // The script writes a space after each argument, hence the trim.
    QCOMPARE(args.readAll().trimmed(), QByteArray("-n -O api.example.test"));
    inspector.StopPing();
}

void ConnectivityInspectorTest::StopsThePing()
{
    qputenv("VL_FAKE_PING_REPLY", "10");
    NetworkConnectivityInspector inspector(QStringLiteral("api.example.test"));
    QSignalSpy states(&inspector, &NetworkConnectivityInspector::UpdateConnectivityState);
    inspector.StartPing();
    QProcess* ping = inspector.ping_process();
    QVERIFY(ping);
    QTRY_VERIFY_WITH_TIMEOUT(states.size() >= 2, 10000);
    // Spied on before StopPing, which makes the inspector drop its pointer; the process object has
    // to outlive that call to report its end.
    QSignalSpy finished(ping, qOverload<int, QProcess::ExitStatus>(&QProcess::finished));
    inspector.StopPing();
    QCOMPARE(inspector.ping_process(), nullptr);
    QVERIFY(finished.wait(5000));
    // qWaitFor gives false when the 500 ms pass quietly: the killed ping must add no third state.
    QVERIFY(!QTest::qWaitFor([&]() { return states.size() > 2; }, 500));
    inspector.StopPing();  // once more: nothing to stop
}
