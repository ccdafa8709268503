/*
 * Drives the overlay host through the application-wide SignalForwarder signals and checks the page
 * it opens, the media it really shows and the state left after closing. Videos come from a
 * generated clip and images from generated one-colour files, each either as a local path or as a
 * file served by the fake platform. Opening is checked straight after the emit, whereas playback,
 * decoding and the player's deletion run through the event loop and are waited for. init() must
 * prepare the session and the list replies before a test opens its main window.
 */
#include "OverlayMediaTest.h"

#include "../media/MediaFixtures.h"
#include "ClientPlatform.h"
#include "MainWindowTestSupport.h"
#include "common/SignalForwarder.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MainFormStressForm.h"
#include "media/ImageBrowserWidget.h"
#include "media/MpvObject.h"
#include "media/VideoPlayerWidget.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/WidgetAccessHelper.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {
// Upper bound in milliseconds for each wait; the QTRY macros return as soon as the condition
// holds, so a large value costs time only when a test fails.
constexpr int kWait = 20000;

// Asks mpv itself for the position instead of reading the player's labels. A property without a
// value converts to 0.0, so a test for "greater than 0.3" holds only once playback has really
// advanced.
double PlayTime(VideoPlayerWidget* player)
{
    return player->mpv_object()->getMpvPropertyVariant(QStringLiteral("time-pos")).toDouble();
}

// Finds the button by object name below the parent, at any depth. The name must exist there,
// because the result of the lookup goes straight into the click.
void Click(QWidget* parent, const char* button)
{
    QTest::mouseClick(parent->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
}

}  // namespace

void OverlayMediaTest::initTestCase()
{
    mwtest::StartClientServices();
    platform_ = vltest::StartClientPlatform();
    QVERIFY(platform_);
    clip_ = mediatest::PatternClipOfLength(QStringLiteral("overlay.mkv"), 30.0);
    QVERIFY(!clip_.isEmpty());
}

// The same membership of organisation 7 goes into the saved session and into the server's list
// replies, so what the window starts from and what it then fetches agree. Circle 71 is the one
// that UntrustedServerIsNotPlayed waits for.
void OverlayMediaTest::init()
{
    MessageBoxForm::ResetSeam();
    platform_->Reset();
    // Every test destroys its main window. With Qt's default, closing the last window would ask
    // the application to quit while later tests still need their event loops.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    mwtest::SaveSession(mwtest::Memberships({7}));
    mwtest::SetListReplies(platform_.get(), mwtest::Memberships({7}), QJsonArray{mwtest::Favo(101, 71, 7)});
}

// The test's window is a local object and already destroyed when this runs, while the helper is a
// singleton; clearing the pointer keeps it from referring to the dead window in the next test.
void OverlayMediaTest::cleanup()
{
    WidgetAccessHelper::instance()->SetMainForm(nullptr);
}

// The two rows take the two overloads of PlayVideo: a VLMultimedia record with a server address,
// or the plain path of a local file.
void OverlayMediaTest::PlayingAVideo_data()
{
    QTest::addColumn<bool>("attachment");
    QTest::newRow("an activity's video") << true;
    QTest::newRow("a local file") << false;
}

void OverlayMediaTest::PlayingAVideo()
{
    QFETCH(bool, attachment);
    QFile clip(clip_);
    QVERIFY(clip.open(QIODevice::ReadOnly));
    platform_->PutFile(QStringLiteral("videos/课程 回放.mkv"), clip.readAll(),
                       QStringLiteral("video/x-matroska"));
    // Called twice, so that the second video comes by the same road as the first.
    const auto play = [&] {
        if (attachment) {
            VLMultimedia video;
            video.url = platform_->FileUrl(QStringLiteral("videos/课程 回放.mkv"));
            emit SignalForwarder::instance()->PlayVideo(video);
        } else {
            emit SignalForwarder::instance()->PlayVideo(clip_);
        }
    };
    const std::unique_ptr<MainForm> window = mwtest::OpenMainWindow();
    QVERIFY(window);
    MainFormStressForm* overlay = window->stress_form();

    play();
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->currentWidget(), overlay->video_page());
    QCOMPARE(overlay->PageStack(), QVector<QWidget*>{overlay->video_page()});
    // A QPointer turns null when the widget is deleted, which is how the checks after closing
    // observe the player's end without touching freed memory.
    QPointer<VideoPlayerWidget> first = overlay->video_player_widget();
    QVERIFY(first);
    QCOMPARE(first->parentWidget(), overlay->video_page());
    mediatest::UseNullAudio(*first->mpv_object());
    QTRY_VERIFY_WITH_TIMEOUT(PlayTime(first) > 0.3, kWait);
    // In the middle of the veil.
    QTRY_COMPARE(first->geometry().center(), overlay->video_page()->rect().center());
    if (attachment) {
        // The address reaches the server with its space and its Chinese name intact.
        bool fetched = false;
        // Other requests of the window are recorded as well, so one match among all of them is
        // enough. Decoding the path first makes the comparison independent of how the client wrote
        // its percent escapes.
        for (const vltest::ReceivedRequest& request : platform_->Requests())
            fetched |= QUrl::fromPercentEncoding(request.path.toUtf8()) ==
                       QStringLiteral("/files/videos/课程 回放.mkv");
        QVERIFY(fetched);
    }

    // Closing deletes the player once it has stopped, and closes the page.
    Click(first, "close_button_");
    // Straight after the click the player must still exist: it may not be deleted inside the
    // handler of its own button. Only the wait that follows lets it go.
    QVERIFY(first);
    QTRY_VERIFY_WITH_TIMEOUT(!first, kWait);
    QVERIFY(!overlay->video_player_widget());
    QVERIFY(!overlay->isVisible());
    QVERIFY(overlay->PageStack().isEmpty());
    // The page's layout must not keep an item of the old player, or the next one would share the
    // space with it.
    QCOMPARE(overlay->video_page()->layout()->count(), 0);

    // The next video gets a player of its own.
    play();
    QPointer<VideoPlayerWidget> second = overlay->video_player_widget();
    QVERIFY(second);
    mediatest::UseNullAudio(*second->mpv_object());
    QTRY_VERIFY_WITH_TIMEOUT(PlayTime(second) > 0.3, kWait);
    QCOMPARE(overlay->PageStack(), QVector<QWidget*>{overlay->video_page()});
    Click(second, "close_button_");
    QTRY_VERIFY_WITH_TIMEOUT(!second, kWait);
    QVERIFY(!overlay->isVisible());
}

void OverlayMediaTest::UntrustedServerIsNotPlayed()
{
    QFile clip(clip_);
    QVERIFY(clip.open(QIODevice::ReadOnly));
    platform_->PutFile(QStringLiteral("videos/lesson.mkv"), clip.readAll(),
                       QStringLiteral("video/x-matroska"));
    const std::unique_ptr<MainForm> window = mwtest::OpenMainWindow();
    QVERIFY(window);
    // The window's own requests are done: none of them takes a failing handshake.
    QVERIFY(mwtest::WaitForCirclePage(window.get(), 71));
    // Whoever answers in the server's place has a certificate of no CA the
    // client trusts.
    platform_->FailTlsHandshakes(10);
    VLMultimedia video;
    video.url = platform_->FileUrl(QStringLiteral("videos/lesson.mkv"));
    emit SignalForwarder::instance()->PlayVideo(video);
    VideoPlayerWidget* player = window->stress_form()->video_player_widget();
    QVERIFY(player);
    mediatest::UseNullAudio(*player->mpv_object());
    // The spies are attached after the signal that starts the video, and wait() counts only what
    // is emitted from then on. This works because the failed load is reported later, from the
    // event loop.
    QSignalSpy started(player->mpv_object(), &MpvObject::playbackStarted);
    QSignalSpy finished(player->mpv_object(), &MpvObject::playbackFinished);
    QVERIFY(finished.wait(kWait));
    // The playback has ended without ever having begun, so nothing from that server was shown.
    QCOMPARE(started.size(), 0);
    // Takes back the handshake failures that were not used up, so they do not hit later
    // connections.
    platform_->FailTlsHandshakes(0);
}

// Puts a plain widget in the composer's place, opens it and plays a video over it. Closing the
// video must remove only the top of the page stack: the overlay stays visible with the composer as
// its one remaining page, whereas in PlayingAVideo the stack runs empty and the overlay hides.
void OverlayMediaTest::VideoOverAnotherPageReturnsToIt()
{
    const std::unique_ptr<MainForm> window = mwtest::OpenMainWindow();
    QVERIFY(window);
    MainFormStressForm* overlay = window->stress_form();
    // The activity composer plays the video it is about to post.
    auto* composer = new QWidget;
    overlay->addWidget(composer);
    overlay->OpenPage(composer);
    emit SignalForwarder::instance()->PlayVideo(clip_);
    QPointer<VideoPlayerWidget> player = overlay->video_player_widget();
    mediatest::UseNullAudio(*player->mpv_object());
    QTRY_VERIFY_WITH_TIMEOUT(PlayTime(player) > 0.1, kWait);
    Click(player, "close_button_");
    QTRY_VERIFY_WITH_TIMEOUT(!player, kWait);
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->currentWidget(), composer);
    QCOMPARE(overlay->PageStack(), QVector<QWidget*>{composer});
}

void OverlayMediaTest::BrowsingImages_data()
{
    QTest::addColumn<bool>("activity");
    QTest::newRow("an activity's images") << true;
    QTest::newRow("local files") << false;
}

// Opens two one-colour images at index 1. The first is red and the second green, so a green centre
// proves that the requested index was loaded and not simply the first image.
void OverlayMediaTest::BrowsingImages()
{
    QFETCH(bool, activity);
    const std::unique_ptr<MainForm> window = mwtest::OpenMainWindow();
    QVERIFY(window);
    MainFormStressForm* overlay = window->stress_form();
    ImageBrowserWidget* browser = overlay->image_browser_widget();
    QCOMPARE(browser->parentWidget(), overlay->image_page());
    QStringList files;
    // The colour names the file: QColor(Qt::red).name() is "#ff0000", and without its first
    // character it gives "ff0000.png"; green gives "00ff00.png". The two files therefore never
    // overwrite each other.
    for (const QColor& colour : {QColor(Qt::red), QColor(Qt::green)})
        files.append(mediatest::WriteTestImage(colour.name().mid(1) + QStringLiteral(".png"), QSize(80, 60),
                                               colour, colour));
    if (activity) {
        QVector<VLImage> images;
        for (const QString& file : files) {
            QFile image(file);
            QVERIFY(image.open(QIODevice::ReadOnly));
            const QString path = QStringLiteral("overlay/") + QFileInfo(file).fileName();
            platform_->PutFile(path, image.readAll(), QStringLiteral("image/png"));
            VLImage record;
            record.url_qc = platform_->FileUrl(path);
            images.append(record);
        }
        emit SignalForwarder::instance()->BrowseImages(9002, images, 1);
    } else {
        emit SignalForwarder::instance()->BrowseImages(files, 1);
    }
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->currentWidget(), overlay->image_page());
    QCOMPARE(browser->current_image_index(), 1);
    auto* label = browser->findChild<QLabel*>(QStringLiteral("image_label_"));
    // The page and the index are set at once, but the picture arrives later, so the label has to
    // be polled before its pixels are read.
    QTRY_VERIFY_WITH_TIMEOUT(!label->pixmap(Qt::ReturnByValue).isNull(), kWait);
    const QImage shown = label->pixmap(Qt::ReturnByValue).toImage();
    QCOMPARE(shown.pixelColor(shown.rect().center()), QColor(Qt::green));
    QTRY_COMPARE(browser->geometry().center(), overlay->image_page()->rect().center());

    Click(browser, "close_button_");
    // No wait here, unlike with the video: the image page has nothing to stop first and closes
    // within the click.
    QVERIFY(!overlay->isVisible());
    QVERIFY(overlay->PageStack().isEmpty());
}
