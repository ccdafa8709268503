/*
 * Tests the stand-alone video player through its buttons, labels and signals, with mpv playing
 * generated clips. VideoPage builds the player inside a veil and sets its source before the show,
 * since showing is what starts the load. Two table tests cover the pure text helpers, and one test
 * feeds reports to an unshown player. The rest follow one life cycle: a clip that ends is reopened
 * and held at its start, while a close stops playback and is announced through CloseVideoPlayer
 * once that has ended.
 */
#include "VideoPlayerWidgetTest.h"

#include "MediaFixtures.h"
#include "ScreenPictures.h"
#include "media/MpvObject.h"
#include "media/VideoPlaybackControls.h"
#include "media/VideoPlayerWidget.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

namespace {
constexpr int kWait = 20000;

// The player on a dark veil, as the overlay host shows it.
class VideoPage {
public:
    // Leaves the page hidden, so a test can attach its spies before page.show() starts the load. A
    // source_type of 1 plays the local file; a test passes 2 to get a player that opens nothing.
    explicit VideoPage(const QString& file, int source_type = 1)
    {
        page.setObjectName(QStringLiteral("video_player_container_"));
        // Tied to the object name, so the veil's background is not applied to the player's own
        // widgets.
        page.setStyleSheet(QStringLiteral("#video_player_container_{background: rgba(0, 0, 0, 0.70);}"));
        page.resize(900, 700);
        auto* layout = new QVBoxLayout(&page);
        player = new VideoPlayerWidget;
        // Adding the player to the layout makes it a child of the page, which deletes it; the raw
        // pointer below does not own it.
        layout->addWidget(player, 0, Qt::AlignCenter);
        mediatest::UseNullAudio(*player->mpv_object());
        player->source_type = source_type;
        player->local_file_url = QUrl::fromLocalFile(file);
    }
    QSlider* slider() const { return player->findChild<QSlider*>(QStringLiteral("progress_slider_")); }
    QLabel* time() const { return player->findChild<QLabel*>(QStringLiteral("time_label_")); }
    // Gives null when no child has that name, so the strings in the tests must match the object
    // names the player sets.
    QPushButton* button(const char* name) const
    {
        return player->findChild<QPushButton*>(QLatin1String(name));
    }
    bool Paused() const
    {
        return player->mpv_object()->getMpvPropertyVariant(QStringLiteral("pause")).toBool();
    }
    double Time() const
    {
        return player->mpv_object()->getMpvPropertyVariant(QStringLiteral("time-pos")).toDouble();
    }

    QWidget page;
    // Valid as long as page lives.
    VideoPlayerWidget* player;
};

}  // namespace

void VideoPlayerWidgetTest::initTestCase()
{
    long_clip_ = mediatest::PatternClipOfLength(QStringLiteral("long.mkv"), 125.4);
    short_clip_ = mediatest::TestPatternClip();
    QVERIFY(!long_clip_.isEmpty());
    QVERIFY(!short_clip_.isEmpty());
}

// Seconds are rounded to the nearest whole one first and split after that: 59.5 becomes 60 and
// reads 01:00. Minutes keep counting past 59 and may take three digits, so 6000 reads 100:00.
void VideoPlayerWidgetTest::TimeText_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("start") << 0.0 << QStringLiteral("00:00");
    QTest::newRow("rounded down") << 65.4 << QStringLiteral("01:05");
    QTest::newRow("half rounds up") << 59.5 << QStringLiteral("01:00");
    QTest::newRow("just below half") << 59.4 << QStringLiteral("00:59");
    QTest::newRow("over an hour") << 3725.4 << QStringLiteral("62:05");
    QTest::newRow("three-digit minutes") << 6000.0 << QStringLiteral("100:00");
}

void VideoPlayerWidgetTest::TimeText()
{
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(FormatPlayTime(seconds), text);
}

void VideoPlayerWidgetTest::SourceText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("text");
    // TolerantMode accepts the raw space, which QUrl then holds in encoded form; the expected text
    // has it decoded again.
    const QUrl spaced(QString::fromUtf8("https://media.example.com/v/课程 一.mp4?e=1&token=a b"),
                      QUrl::TolerantMode);
    QTest::newRow("address, decoded")
        << 0 << spaced << QString::fromUtf8("https://media.example.com/v/课程 一.mp4?e=1&token=a b");
    QTest::newRow("encoded address") << 0 << QUrl(QStringLiteral("https://h.example/a%20b.mp4"))
                                     << QStringLiteral("https://h.example/a b.mp4");
    QTest::newRow("local file") << 1 << QUrl::fromLocalFile(QStringLiteral("/tmp/视频 1.mp4"))
                                << QString::fromUtf8("/tmp/视频 1.mp4");
    // The type decides how the address is read: a web address given as a local file yields an
    // empty text, as does an unknown type.
    QTest::newRow("address as local file")
        << 1 << QUrl(QStringLiteral("https://h.example/a.mp4")) << QString();
    QTest::newRow("unknown type") << 2 << QUrl(QStringLiteral("https://h.example/a.mp4")) << QString();
}

void VideoPlayerWidgetTest::SourceText()
{
    QFETCH(int, type);
    QFETCH(QUrl, url);
    QFETCH(QString, text);
    QCOMPARE(PlayerSourceText(type, url), text);
}

void VideoPlayerWidgetTest::LongClipShowsDurationAndPosition()
{
    VideoPage shown(long_clip_);
    QCOMPARE(shown.time()->text(), QStringLiteral("00:00/00:00"));
    shown.page.show();
    // Held still, so the text is checked at known positions.
    shown.player->mpv_object()->setPaused(true);
    QTRY_COMPARE_WITH_TIMEOUT(shown.slider()->maximum(), 125, kWait);
    QCOMPARE(shown.slider()->minimum(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(shown.time()->text(), QStringLiteral("00:00/02:05"), kWait);

    // 61.6 rounds to 62, which both the text (01:02) and the slider must show.
    shown.player->mpv_object()->setTime(61.6);
    QTRY_COMPARE_WITH_TIMEOUT(shown.time()->text(), QStringLiteral("01:02/02:05"), kWait);
    QCOMPARE(shown.slider()->value(), 62);
    // The large button over the picture carries an icon while the video is paused and none while
    // it plays; play_button_ is checked while it plays.
    QVERIFY(shown.button("play_area_button_")->icon().isNull() == false);
    QVERIFY(!shown.button("play_button_")->isChecked());

    // The play button plays on from there.
    QTest::mouseClick(shown.button("play_button_"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(shown.button("play_button_")->isChecked(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(shown.button("play_area_button_")->icon().isNull(), kWait);
    // Playback went on from 61.6. A restart from zero could not get past 62 seconds within the 20
    // second limit.
    QTRY_VERIFY_WITH_TIMEOUT(shown.Time() > 62.0, kWait);
}

void VideoPlayerWidgetTest::ReportsBeforeDurationKeepTheText()
{
    // Reports as the player sends them before and after a file's duration.
    VideoPlayerWidget player;
    QLabel* time = player.findChild<QLabel*>(QStringLiteral("time_label_"));
    auto* slider = player.findChild<QSlider*>(QStringLiteral("progress_slider_"));
    slider->setRange(0, 100);
    // Without a duration the slider follows the position, but the text stays as it was.
    player.OnPositionChanged(12.0);
    QCOMPARE(time->text(), QStringLiteral("00:00/00:00"));
    QCOMPARE(slider->value(), 12);
    // Negative values are ignored in both reports, before a duration is known and after.
    player.OnDurationChanged(-1);
    player.OnPositionChanged(-1);
    QCOMPARE(slider->maximum(), 100);
    QCOMPARE(slider->value(), 12);
    QCOMPARE(time->text(), QStringLiteral("00:00/00:00"));
    player.OnDurationChanged(90.2);
    // 90.2 rounds to 90 and gives 01:30. The position half stays 00:00 until the next valid
    // position, even with the slider at 12.
    QCOMPARE(time->text(), QStringLiteral("00:00/01:30"));
    player.OnPositionChanged(-1);
    QCOMPARE(time->text(), QStringLiteral("00:00/01:30"));
}

void VideoPlayerWidgetTest::EndOfClipWaitsPausedAtStart()
{
    VideoPage shown(short_clip_);
    QSignalSpy closed(shown.player, &VideoPlayerWidget::CloseVideoPlayer);
    QSignalSpy loading(shown.player->mpv_object(), &MpvObject::playbackLoading);
    shown.page.show();
    // Playing has to be seen first, since the button is unchecked before the start too and the
    // later wait for unchecked would pass at once.
    QTRY_VERIFY_WITH_TIMEOUT(shown.button("play_button_")->isChecked(), kWait);
    // Played to its end, then opened again and held at the start.
    QTRY_COMPARE_WITH_TIMEOUT(loading.count(), 2, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!shown.button("play_button_")->isChecked(), kWait);
    QVERIFY(!shown.button("play_area_button_")->icon().isNull());
    QTRY_VERIFY_WITH_TIMEOUT(shown.Paused() && shown.Time() < 0.05, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(shown.slider()->value(), 0, kWait);
    QVERIFY(shown.player->isVisible());
    // The end of a clip must leave the player open, so no close is announced.
    QCOMPARE(closed.count(), 0);

    // A click plays it again from the start.
    QTest::mouseClick(shown.button("play_area_button_"), Qt::LeftButton);
    // Both conditions are needed: unpaused alone would not show that the picture moves.
    QTRY_VERIFY_WITH_TIMEOUT(!shown.Paused() && shown.Time() > 0.2, kWait);
}

void VideoPlayerWidgetTest::CloseReportsOnlyAfterTheEnd()
{
    VideoPage shown(long_clip_);
    QSignalSpy closed(shown.player, &VideoPlayerWidget::CloseVideoPlayer);
    QSignalSpy finished(shown.player->mpv_object(), &MpvObject::playbackFinished);
    QSignalSpy loading(shown.player->mpv_object(), &MpvObject::playbackLoading);
    shown.page.show();
    QTRY_VERIFY_WITH_TIMEOUT(shown.Time() > 0.1, kWait);

    QTest::mouseClick(shown.button("close_button_"), Qt::LeftButton);
    // The click only begins the stop. The signal may not be sent from inside the click, as
    // playback has not ended yet.
    QCOMPARE(closed.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, kWait);
    // Exactly one end report came with the close, and the count of loads below must stay at the
    // one from the show.
    QCOMPARE(finished.count(), 1);
    // Closing is not the end of the video: nothing is opened again.
    QVERIFY(!QTest::qWaitFor([&] { return loading.count() > 1; }, 1000));
}

void VideoPlayerWidgetTest::CloseRightAfterTheShowStillCloses()
{
    // The stop may reach mpv before it has begun the file, and then no end
    // report comes.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // A fresh player for each of the five rounds, because which of the two, file start or
        // stop, comes first can differ from run to run.
        VideoPage shown(long_clip_);
        QSignalSpy closed(shown.player, &VideoPlayerWidget::CloseVideoPlayer);
        shown.page.show();
        shown.player->OnCloseButtonClicked();
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 5000);
        // A close is announced once: an end report that arrives late must not send the signal a
        // second time.
        QVERIFY(!QTest::qWaitFor([&] { return closed.count() > 1; }, 1600));
    }
}

void VideoPlayerWidgetTest::CloseWithNothingOpenClosesAtOnce()
{
    // Type 2 opens nothing, so there is no end to wait for and the signal must come within the
    // click itself.
    VideoPage shown(long_clip_, 2);
    QSignalSpy closed(shown.player, &VideoPlayerWidget::CloseVideoPlayer);
    shown.page.show();
    QTest::mouseClick(shown.button("close_button_"), Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
}

void VideoPlayerWidgetTest::UnloadableFileIsNotRetriedUntilAsked()
{
    VideoPage shown(QDir::temp().filePath(QStringLiteral("no-such-video.mkv")));
    QSignalSpy loading(shown.player->mpv_object(), &MpvObject::playbackLoading);
    QSignalSpy finished(shown.player->mpv_object(), &MpvObject::playbackFinished);
    shown.page.show();
    // The failed load is reported as finished; unlike the end of a played clip, it must not reopen
    // the file.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kWait);
    QVERIFY(!QTest::qWaitFor([&] { return loading.count() > 1; }, 1500));
    // The icon is back, so the player again offers to play.
    QTRY_VERIFY_WITH_TIMEOUT(!shown.button("play_area_button_")->icon().isNull(), kWait);

    // A click tries once more; closing then waits for that try's end.
    QSignalSpy closed(shown.player, &VideoPlayerWidget::CloseVideoPlayer);
    QTest::mouseClick(shown.button("play_area_button_"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(loading.count(), 2, kWait);
    // The second try has to be over before the close below, which is then checked without waiting:
    // with nothing left to stop, the signal comes inside the click.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, kWait);
    QTest::mouseClick(shown.button("close_button_"), Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
}

void VideoPlayerWidgetTest::Screenshot()
{
    VideoPage shown(long_clip_);
    shown.page.show();
    // The window must be on screen before its picture can be taken.
    QVERIFY(QTest::qWaitForWindowExposed(&shown.page));
    shown.player->mpv_object()->setPaused(true);
    shown.player->mpv_object()->setTime(61.6);
    QTRY_COMPARE_WITH_TIMEOUT(shown.time()->text(), QStringLiteral("01:02/02:05"), kWait);
    QTest::qWait(300);  // the paused frame is drawn
    // An empty result means that no picture was saved.
    QVERIFY(!vltest::SaveScreenshot(&shown.page, QStringLiteral("media"), QStringLiteral("video-player"))
                 .isEmpty());
}
