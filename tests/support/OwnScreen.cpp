/*
 * Runs a test again in a child process of this same program, under xvfb-run. The parent describes
 * the run in environment variables and waits for the exit code, which becomes the result. The
 * child sees the marker variable and so knows not to start another run. AddScaleRows supplies the
 * screen sizes and scales for such runs.
 */
#include "OwnScreen.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTest>

namespace vltest {

namespace {

// Set to any non-empty value, it marks the child process.
const char kOwnScreenVariable[] = "VL_OWN_SCREEN";

QString XvfbRun()
{
    return QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
}

}  // namespace

bool OnOwnScreen()
{
    return !qEnvironmentVariableIsEmpty(kOwnScreenVariable);
}

bool CanRunOnOwnScreen()
{
    return !XvfbRun().isEmpty();
}

bool RunOnOwnScreen(const QString& test_class, const QString& function, const QSize& screen,
                    const QString& scale)
{
    if (!CanRunOnOwnScreen()) {
        qWarning("xvfb-run is not installed");
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kOwnScreenVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("VL_TEST_CLASSES"), test_class);
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    // -a lets xvfb-run pick a free display number, so runs at the same time do not collide; -s
    // passes the screen's size and 24-bit depth to the server.
    QStringList arguments{QStringLiteral("-a"), QStringLiteral("-s"),
                          QStringLiteral("-screen 0 %1x%2x24").arg(screen.width()).arg(screen.height()),
                          QCoreApplication::applicationFilePath()};
    if (!function.isEmpty())
        arguments << function;
    child.start(XvfbRun(), arguments);
    // Four minutes at most.
    if (!child.waitForFinished(240000)) {
        qWarning("the test on a screen of its own did not end");
        child.kill();
        child.waitForFinished();
        return false;
    }
    // A crash and a non-zero exit code both count as failure.
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

void AddScaleRows(bool full_hd_too)
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("scale");
    QTest::newRow("scale 1") << QSize(1920, 1080) << QStringLiteral("1");
    // 2880 / 1.5 = 1920 and 1620 / 1.5 = 1080, so the logical size equals that of the first row;
    // full HD at 1.5 leaves only 1280 x 720.
    QTest::newRow("scale 1.5") << QSize(2880, 1620) << QStringLiteral("1.5");
    if (full_hd_too) {
        QTest::newRow("scale 1.5 on a full HD screen") << QSize(1920, 1080) << QStringLiteral("1.5");
    }
}

}  // namespace vltest
