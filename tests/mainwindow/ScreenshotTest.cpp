/*
 * Runs the main window against the demo data and saves pictures of it, its notice list, the tip
 * forms and the media overlays, checking along the way that each scene is complete before it is
 * captured. The login and the stored notices from initTestCase() are shared state: the windows
 * opened later read them, and MainWindow() counts the notices. Much of the content arrives
 * asynchronously, so waits on visible state come before the pictures. The scaled pictures come
 * from a child process, which the test judges by its exit code and by the files it leaves.
 */
#include "ScreenshotTest.h"

#include "../media/MediaFixtures.h"
#include "ClientPlatform.h"
#include "DemoScene.h"
#include "MainWindowTestSupport.h"
#include "common/SignalForwarder.h"
#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MainFormStressForm.h"
#include "media/ImageBrowserWidget.h"
#include "media/MpvObject.h"
#include "media/VideoPlayerWidget.h"
#include "notices/MessageForm.h"
#include "realtime/store/DatabaseManager.h"
#include "session/CurrentUserInfo.h"
#include "widgets/WidgetAccessHelper.h"
#include "widgets/image/ImageLoader.h"
#include "widgets/list/ListForm.h"
#include "widgets/list/ListFormItemWidget.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTextLayout>

// The order matters: the notices are stored under the current user's id, which exists only after
// the login, and the wait at the end makes sure they are in the store before a window reads them.
void ScreenshotTest::initTestCase()
{
    mwtest::StartClientServices();
    platform_ = vltest::StartDemoClientPlatform();
    QVERIFY(platform_);
    mwtest::ClearListCache();
    QVERIFY(mwtest::LogInDemoUser());
    // Unread notices of the demo's comments, as the chat channel leaves them.
    const QList<QPair<int, QString>> comments = {{7001, QStringLiteral("收到，我会准时参加。")},
                                                 {7005, QStringLiteral("答案是十！")}};
    // The comment's id selects the rest of the record: 7001 belongs to activity 9001 in circle 301
    // and comes from user 1002, while 7005 belongs to 9011 in circle 311 and comes from user 1006.
    // Two different senders give two portraits to load.
    for (const auto& comment : comments) {
        VLNoticeMessage notice;
        notice.message_type = VLNoticeMessage::kComment;
        notice.message_id = comment.first;
        notice.activity_id = comment.first == 7001 ? 9001 : 9011;
        notice.group_id = comment.first == 7001 ? 301 : 311;
        notice.message_from = comment.first == 7001 ? 1002 : 1006;
        notice.message_text = comment.second;
        notice.send_date = QDateTime::currentDateTimeUtc().addSecs(-1800);
        emit DatabaseManager::instance()->StoreNoticeMessageSignal(GetCurrentUserInfo().id, notice);
    }
    mwtest::WaitForStore();
}

void ScreenshotTest::cleanupTestCase()
{
    platform_.reset();
}

void ScreenshotTest::UiFontFallback()
{
    // The UI font names a family that Debian does not have. Once the main
    // window exists, Chinese glyphs come from a Simplified Chinese face, not
    // from boxes or the Japanese forms of a neutral locale's fallback, and the
    // dots of a large unread count fit their 20-pixel badge.
    {
        // The window is created and destroyed at once; what it sets up for fonts has to outlast
        // it, since the text below is laid out without any window.
        MainForm window;
    }
    QFont font(kUiFontFamily);
    font.setPixelSize(16);
    // The glyph runs exist only after a line has been created between beginLayout() and
    // endLayout(). They tell which font face was really chosen for each stretch of text, which the
    // QFont's own family name does not.
    QTextLayout layout(QStringLiteral("教研室机构圈条新动态"), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    QVERIFY(!runs.isEmpty());
    for (const QGlyphRun& run : runs) {
        const QString family = run.rawFont().familyName();
        QVERIFY2(family.contains(QStringLiteral("CJK SC"), Qt::CaseInsensitive), qPrintable(family));
        // Glyph 0 is the font's "missing character" glyph, usually drawn as a box.
        QVERIFY(!run.glyphIndexes().contains(0));
    }
    QFont badge(kUiFontFamily);
    badge.setPixelSize(12);
    // Three middle dots at 12 pixels may take 16 pixels at most, which leaves 4 of the badge's 20
    // as margin.
    QVERIFY(QFontMetrics(badge).horizontalAdvance(QString(3, QChar(0x00B7))) <= 16);
}

// Takes its pictures in one sequence on one window: plain, with the user menu, with the other
// circles, and with the notice list. Each step undoes or builds on the one before, so the menu is
// left again before the tab is clicked.
void ScreenshotTest::MainWindow()
{
    MainForm* window = mwtest::OpenDemoMainWindow();
    QVERIFY(window);
    QCOMPARE(window->size(), window->screen()->availableGeometry().size());
    QVERIFY(!mwtest::SaveScreenshot(window, QStringLiteral("main_window")).isEmpty());
    mwtest::HoverUserPortrait(window);
    QVERIFY(!mwtest::SaveScreenshot(window, QStringLiteral("main_window_menu")).isEmpty());
    mwtest::LeaveUserPortrait(window);
    window->findChild<QPushButton*>(QStringLiteral("normal_group_tab_button_"))->click();
    const ListForm* others = window->findChild<ListForm*>(QStringLiteral("normal_group_list_form_"));
    // Under the tab bar and its separator, once the panel's layout has run.
    QTRY_COMPARE(others->y(), 60);
    // The last row is the one to wait for: once it is visible at or below y = 144, the rows above
    // it have been given their places too.
    QTRY_VERIFY(others->item_widget_list_.last()->isVisible() &&
                others->item_widget_list_.last()->y() >= 56 + 88);
    QVERIFY(!mwtest::SaveScreenshot(window, QStringLiteral("main_window_other_circles")).isEmpty());

    window->findChild<QPushButton*>(QStringLiteral("message_push_button_"))->click();
    auto* notices = window->findChild<MessageForm*>();
    QTRY_COMPARE(notices->width(), 406);
    // Each row fills in its sender's portrait once the platform answered.
    const QImage no_portrait = QPixmap(kImgUserDefaultAvatar).toImage();
    // The macro evaluates the lambda again on each poll. A row still showing the default avatar
    // makes it fail, and the count of two, one for each notice stored in initTestCase(), keeps an
    // empty list from passing the loop unchecked.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&]() {
            const QList<QLabel*> portraits =
                notices->findChildren<QLabel*>(QStringLiteral("portrait_label_"));
            for (const QLabel* portrait : portraits) {
                if (portrait->pixmap(Qt::ReturnByValue).toImage() == no_portrait) {
                    return false;
                }
            }
            return portraits.size() == 2;
        }(),
        20000);
    // The list is a window of its own over the main window: a picture of the screen.
    QVERIFY(window->screen()->grabWindow(0).save(mwtest::ScreenshotFolder() +
                                                 QStringLiteral("/main_window_notices.png")));
    notices->close();
    delete window;
}

void ScreenshotTest::TipForms()
{
    MainForm* window = mwtest::OpenDemoMainWindow();
    QVERIFY(window);
    QString problem;
    QVERIFY2(mwtest::SaveTipPictures(window, mwtest::ScreenshotFolder() + QStringLiteral("/tips_scale_1"),
                                     &problem),
             qPrintable(problem));
    delete window;
}

// Shows both kinds of media on one window, the video first. The photos are opened only after the
// player has gone, so the image page does not come to lie over a video page that is still closing.
void ScreenshotTest::MediaOverlays()
{
    // A video of an activity, paused half way, and the photos of another.
    const QString clip = mediatest::PatternClipOfLength(QStringLiteral("overlay-picture.mkv"), 40.0);
    QVERIFY(!clip.isEmpty());
    MainForm* window = mwtest::OpenDemoMainWindow();
    QVERIFY(window);
    MainFormStressForm* overlay = window->stress_form();
    emit SignalForwarder::instance()->PlayVideo(clip);
    VideoPlayerWidget* player = overlay->video_player_widget();
    QVERIFY(player);
    mediatest::UseNullAudio(*player->mpv_object());
    // Paused before anything is awaited, so the position changes only through setTime() and the
    // picture is the same on every run. The label showing 00:40 means the clip's length is known,
    // and only then is the seek to 17 seconds made.
    player->mpv_object()->setPaused(true);
    QLabel* time = player->findChild<QLabel*>(QStringLiteral("time_label_"));
    QTRY_COMPARE_WITH_TIMEOUT(time->text(), QStringLiteral("00:00/00:40"), 20000);
    player->mpv_object()->setTime(17.0);
    QTRY_COMPARE_WITH_TIMEOUT(time->text(), QStringLiteral("00:17/00:40"), 20000);
    QTest::qWait(300);  // the paused frame is drawn
    QVERIFY(!mwtest::SaveScreenshot(window, QStringLiteral("overlay_video")).isEmpty());
    player->OnCloseButtonClicked();
    QTRY_VERIFY_WITH_TIMEOUT(!overlay->video_player_widget(), 20000);

    QVector<VLImage> photos;
    for (int n = 1; n <= 3; ++n) {
        VLImage photo;
        photo.url_qc = platform_->Origin() + QStringLiteral("/media/pictures/activity-9002-%1.png").arg(n);
        photos.append(photo);
    }
    // The index counts from 0 and the file names from 1, so index 1 opens "activity-9002-2.png",
    // with a neighbour on either side.
    emit SignalForwarder::instance()->BrowseImages(9002, photos, 1);
    auto* shown = overlay->image_browser_widget()->findChild<QLabel*>(QStringLiteral("image_label_"));
    QTRY_VERIFY_WITH_TIMEOUT(!shown->pixmap(Qt::ReturnByValue).isNull(), 20000);
    QVERIFY(!mwtest::SaveScreenshot(window, QStringLiteral("overlay_images")).isEmpty());
    overlay->image_browser_widget()->OnCloseButtonClicked();
    QVERIFY(!overlay->isVisible());
    delete window;
}

// At factor 1.5 the larger screen is 1920x1080 logical pixels, room enough for the window. The
// full HD one is only 1280x720, less than the 1295x728 the window needs at least, so the second
// row covers the minimum size.
void ScreenshotTest::MainWindowAtScale_data()
{
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1.5 on a larger screen") << QStringLiteral("1.5") << QSize(2880, 1620);
    QTest::newRow("1.5 on a full HD screen") << QStringLiteral("1.5") << QSize(1920, 1080);
}

// Qt reads the scale factor when the application object is created, so this process cannot change
// its own; a probe program is started under a virtual X server with the wanted screen instead.
void ScreenshotTest::MainWindowAtScale()
{
    QFETCH(QString, scale);
    QFETCH(QSize, screen);
    const QString xvfb_run = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb_run.isEmpty()) {
        QSKIP("xvfb-run is not installed");
    }
    const QString name = QStringLiteral("main_window_scale_%1_%2x%3")
                             .arg(QString(scale).replace(QLatin1Char('.'), QLatin1Char('_')))
                             .arg(screen.width())
                             .arg(screen.height());
    const QString picture = mwtest::ScreenshotFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
    // A picture left by an earlier run would let the checks below pass although the child wrote
    // nothing; the folder of tips is emptied for the same reason.
    QFile::remove(picture);
    // The tip forms at that scale, beside it.
    const QString tips = mwtest::ScreenshotFolder() + QStringLiteral("/tips_") + name.mid(12);
    QDir(tips).removeRecursively();

    // The child inherits the sandbox, the server settings and the saved session.
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    // Set explicitly because the parent may run on another platform plugin, whose name the child
    // would inherit; the virtual screen can only be reached through X11.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    probe.setProcessEnvironment(environment);
    // The child's error output goes straight into this test's own, where the reason for a failed
    // probe can be read.
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With -a, xvfb-run picks a free display number, so runs side by side do not collide; -s hands
    // the screen's size and its depth of 24 bits to the server.
    probe.start(xvfb_run, {QStringLiteral("-a"), QStringLiteral("-s"),
                           QStringLiteral("-screen 0 %1x%2x24").arg(screen.width()).arg(screen.height()),
                           QStringLiteral(VL_MAINWINDOW_PROBE), picture, tips});
    QVERIFY(probe.waitForFinished(120000));
    // Comes before the exit code, which means something only if the process was not ended by a
    // crash.
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 0);

    const QImage image(picture);
    QVERIFY(!image.isNull());
    // One picture for each of the twelve tip forms.
    QCOMPARE(QDir(tips).entryList(QDir::Files).size(), 12);
    // The picture has device pixels: the window's logical size times the factor.
    const QSize logical(qMax(1295, qRound(screen.width() / scale.toDouble())),
                        qMax(728, qRound(screen.height() / scale.toDouble())));
    const QSize device = logical * scale.toDouble();
    QVERIFY2(qAbs(image.width() - device.width()) <= 1 && qAbs(image.height() - device.height()) <= 1,
             qPrintable(QStringLiteral("%1x%2").arg(image.width()).arg(image.height())));
}
