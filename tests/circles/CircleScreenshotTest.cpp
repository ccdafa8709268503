/*
 * Takes the circle and feed pictures twice, once in this process at the plain scale and once in a
 * child process at scale 1.5, and checks the size of each saved picture. Both runs lean on the
 * fake platform and the logged-in demo user that initTestCase sets up, so that step has to succeed
 * first. Each run writes to its own folder and empties it beforehand, so a picture left from an
 * earlier run can't pass for a new one. The checks cover sizes, not what the pictures show.
 */
#include "CircleScreenshotTest.h"

#include "CircleScenes.h"
#include "CirclesTestSupport.h"
#include "DemoScene.h"
#include "FeedScenes.h"
#include "MainWindowTestSupport.h"
#include "mainwindow/MainForm.h"
#include "widgets/WidgetAccessHelper.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

void CircleScreenshotTest::initTestCase()
{
    platform_ = circlestest::StartDemo();
    QVERIFY(platform_);
    mwtest::ClearListCache();
}

void CircleScreenshotTest::cleanupTestCase()
{
    platform_.reset();
}

void CircleScreenshotTest::Scenes()
{
    const QString folder = circlestest::ScreenshotFolder() + QStringLiteral("/scale_1");
    QDir(folder).removeRecursively();
    MainForm* window = mwtest::OpenDemoMainWindow();
    QVERIFY(window);
    QString problem;
    QVERIFY2(circlestest::SaveCircleScenes(window, folder, &problem), qPrintable(problem));
    QVERIFY2(circlestest::SaveFeedScenes(window, folder, &problem), qPrintable(problem));
    // mid(1) leaves out the first feed scene, which isn't the size of the window and is checked on
    // its own below.
    for (const QString& scene : circlestest::CircleSceneNames() + circlestest::FeedSceneNames().mid(1)) {
        QCOMPARE(QImage(folder + QLatin1Char('/') + scene + QStringLiteral(".png")).size(), window->size());
    }
    // The whole feed: the feed's column, taller than the window.
    const QImage feed(folder + QLatin1Char('/') + circlestest::FeedSceneNames().first() +
                      QStringLiteral(".png"));
    QVERIFY(feed.width() < window->width() && feed.height() > window->height());
    // The helper is a shared instance that outlives the window, so its pointer is cleared before
    // the window goes.
    WidgetAccessHelper::instance()->SetMainForm(nullptr);
    delete window;
}

void CircleScreenshotTest::ScenesAtScale()
{
    const QString xvfb_run = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb_run.isEmpty()) {
        QSKIP("xvfb-run is not installed");
    }
    const QString folder = circlestest::ScreenshotFolder() + QStringLiteral("/scale_1_5");
    QDir(folder).removeRecursively();
    // The child inherits the sandbox, the server settings and the saved session.
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Qt takes the scale factor and the platform plugin when an application starts, so this scale
    // needs a process of its own.
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1.5"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    probe.setProcessEnvironment(environment);
    probe.setProcessChannelMode(QProcess::ForwardedChannels);
    // With -a xvfb-run picks a free display number itself; the screen has the size of the whole
    // scaled window.
    probe.start(xvfb_run,
                {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 2880x1620x24"),
                 QStringLiteral(VL_CIRCLES_PROBE), folder});
    QVERIFY(probe.waitForFinished(180000));
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 0);
    for (const QString& scene : circlestest::CircleSceneNames() + circlestest::FeedSceneNames().mid(1)) {
        const QImage image(folder + QLatin1Char('/') + scene + QStringLiteral(".png"));
        // Device pixels: the logical 1920 x 1080 times 1.5.
        QVERIFY2(qAbs(image.width() - 2880) <= 1 && qAbs(image.height() - 1620) <= 1, qPrintable(scene));
    }
    const QImage feed(folder + QLatin1Char('/') + circlestest::FeedSceneNames().first() +
                      QStringLiteral(".png"));
    QVERIFY(feed.width() < 2880 && feed.height() > 1620);
}
