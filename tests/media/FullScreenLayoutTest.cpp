#include "FullScreenLayoutTest.h"

#include "ThreadStacks.h"

#include <QDebug>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {
constexpr int kStartMs = 20000;
constexpr int kRunMs = 240000;
}  // namespace

void FullScreenLayoutTest::Layout_data()
{
    // Separate X screens: Qt's xcb makes one QScreen of each, every one a
    // desktop of its own at (0, 0). (Qt 5 reads no RandR monitors, so a wide
    // screen split into monitors stays one QScreen.)
    QTest::addColumn<QStringList>("screens");
    QTest::newRow("one screen") << QStringList{"1650x930"};
    QTest::newRow("two screens") << QStringList{"1650x930", "1280x720"};
    QTest::newRow("three screens") << QStringList{"1920x1080", "1366x768", "1650x930"};
    QTest::newRow("four screens") << QStringList{"1650x930", "1280x720", "1920x1080", "1366x768"};
}

void FullScreenLayoutTest::Layout()
{
    QFETCH(QStringList, screens);
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        QSKIP("Xvfb is not installed");
    QStringList arguments{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp")};
    for (int i = 0; i < screens.size(); ++i)
        arguments << QStringLiteral("-screen") << QString::number(i) << screens.at(i) + QStringLiteral("x24");
    QProcess xvfb;
    xvfb.start(QStringLiteral("Xvfb"), arguments);
    QVERIFY(xvfb.waitForStarted(kStartMs));
    QTRY_VERIFY_WITH_TIMEOUT(xvfb.canReadLine(), kStartMs);
    const QString display = QLatin1Char(':') + QString::fromLatin1(xvfb.readLine().trimmed());

    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // This program runs at a fractional scale; the layouts are checked at 1.
    environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
    // The classes chosen for this program name none of the probe's, which
    // would then run nothing and pass.
    environment.remove(QStringLiteral("VL_TEST_CLASSES"));
    probe.setProcessEnvironment(environment);
    probe.setProcessChannelMode(QProcess::MergedChannels);
    // Not silent: the last line names the function a hang is in.
    probe.start(QStringLiteral(VL_MEDIA_SCREENS_PROBE), {});
    const bool finished = probe.waitForFinished(kRunMs);
    const QString output = QString::fromLocal8Bit(probe.readAll());
    if (!finished) {
        qWarning().noquote() << "the probe hung; its threads:\n" << vltest::ThreadStacks(probe.processId());
        probe.kill();
        probe.waitForFinished(kStartMs);
    }
    xvfb.terminate();
    xvfb.waitForFinished(kStartMs);
    QVERIFY2(finished, qPrintable(output.right(4000)));
    QVERIFY2(probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0,
             qPrintable(output.right(6000)));
}
