/*
 * Tests the pictures, videos and voice clips of a card, partly on widgets made alone and partly on
 * whole cards in a FeedWindow. Picture tests start from empty caches, wait for the loader and then
 * compare what is shown with the requests the platform recorded. Clicks on thumbnails and the
 * video's play button are followed through the shared SignalForwarder. Voice tests play generated
 * tones through the one shared VLAudioPlayManager, whose start and finish reports PlayerLog
 * collects in order. The main window's width, the caches and the player outlive a test, so init
 * and cleanup put them back.
 */
#include "MediaCardTest.h"

#include "ActivitiesTestSupport.h"
#include "activities/ActivityCommentItemWidget.h"
#include "activities/ActivityImageWidget.h"
#include "activities/ActivityItemWidget.h"
#include "activities/ActivityTextLabel.h"
#include "activities/ActivityVideoWidget.h"
#include "activities/ActivityVoicePlayerForm.h"
#include "activities/ActivityVoiceReportWidget.h"
#include "common/SignalForwarder.h"
#include "common/constants/ResourcePaths.h"
#include "media/VLAudioPlayManager.h"
#include "widgets/PaintedLooks.h"
#include "widgets/image/ImageLoader.h"
#include "widgets/list/ListForm.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMovie>
#include <QNetworkDiskCache>
#include <QPixmapCache>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using activitytest::FeedWindow;

namespace {

// Milliseconds to wait for playback to get somewhere. It is only an upper limit, as the waits end
// as soon as their condition holds.
constexpr int kPlayWait = 20000;

// Each picture gets an address of its own, numbered from 0. The grid's layout and clicks are
// tested without any of them having to arrive.
QVector<VLImage> Images(int count)
{
    QVector<VLImage> images;
    for (int i = 0; i < count; ++i) {
        VLImage image;
        image.url_qc = QStringLiteral("https://127.0.0.1:1/missing-%1.png").arg(i);
        images.append(image);
    }
    return images;
}

// The image grid takes its cell size from the main window's width, so tests set that width and not
// the grid's.
void SetMainWindowWidth(int width)
{
    activitytest::MainWindow()->resize(width, 1080);
}

// A time_len of 0 stands for a record that does not know its length, which the strip then learns
// from the player.
VLMultimedia Clip(const QString& path, int time_len = 0)
{
    VLMultimedia clip;
    clip.url = path;
    clip.time_len = time_len;
    return clip;
}

// What the player announced, in order, by clip name.
class PlayerLog : public QObject {
public:
    PlayerLog()
    {
        // The log is the context object of both connections, so they end with it and a finished
        // test's log hears nothing of later clips.
        VLAudioPlayManager& player = VLAudioPlayManager::instance();
        connect(&player, &VLAudioPlayManager::PlaybackStarted, this, [this](const QString& file) {
            events << QStringLiteral("started ") + QFileInfo(file).baseName();
        });
        connect(&player, &VLAudioPlayManager::PlaybackFinished, this, [this](const QString& file) {
            events << QStringLiteral("finished ") + QFileInfo(file).baseName();
        });
    }
    // One entry for each report, such as "started long", so a test can compare the order as well
    // as the number.
    QStringList events;
};

// The strip's time label on each change.
QStringList* WatchTimes(ActivityVoicePlayerForm* strip, QObject* context)
{
    auto* times = new QStringList;
    // The list belongs to the context and goes when it is destroyed. The caller must not keep the
    // pointer longer, and the strip has to live as long as the context, since the timer reads its
    // label.
    QObject::connect(context, &QObject::destroyed, [times] { delete times; });
    // The label has no signal of its own: poll it from the event loop.
    auto* timer = new QTimer(context);
    QObject::connect(timer, &QTimer::timeout, context, [strip, times] {
        // Only a changed text is added, so the list holds the sequence of labels and not one entry
        // for each tick.
        if (times->isEmpty() || times->last() != strip->time_label()->text())
            times->append(strip->time_label()->text());
    });
    timer->start(10);
    return times;
}

}  // namespace

void MediaCardTest::initTestCase()
{
    QVERIFY(activitytest::Prepare());
    // The signal spies store the picture list in a QVariant, which needs its type registered
    // before BrowseImages is recorded.
    qRegisterMetaType<QVector<VLImage>>();
    // The long clip leaves time to pause or to start another one while it plays. The short one
    // lasts less than a second, so it ends soon and its length shows as 00:00.
    long_clip_ = activitytest::ToneClip(QStringLiteral("long.wav"), 4, 440);
    short_clip_ = activitytest::ToneClip(QStringLiteral("short.wav"), 0.6, 660);
    QVERIFY(!long_clip_.isEmpty() && !short_clip_.isEmpty());
    activitytest::UseNullAudio();
}

void MediaCardTest::init()
{
    activitytest::Prepare()->ClearReplies();
    activitytest::Prepare()->ClearRequests();
    // Every picture is asked for anew, not taken from an earlier test's
    // caches, which a load of that test still running would fill again.
    QVERIFY(activitytest::WaitForImages());
    QPixmapCache::clear();
    ImageLoader::instance()->disk_cache()->clear();
}

void MediaCardTest::cleanup()
{
    // Tests that narrow the main window would otherwise hand smaller cells to the next one.
    SetMainWindowWidth(activitytest::kMainWindowWidth);
    VLAudioPlayManager::instance().Stop();
    // Runs the event loop briefly after the stop, so that reports still under way are delivered
    // before the next test listens.
    QTest::qWait(50);
}

void MediaCardTest::ImageGrid_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("window_width");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cell");
    // The cells fit the width left after 808 px beside the grid, 144 px inside it and two gaps of
    // 8, shared by three columns. At 1448 that is 480 / 3 = 160, the upper limit; at 1447 it is
    // 479 / 3, cut to 159; at 1295 it is 327 / 3 = 109.
    QTest::newRow("1") << 1 << 1920 << 1 << 1 << 160;
    QTest::newRow("2") << 2 << 1920 << 2 << 1 << 160;
    QTest::newRow("3") << 3 << 1920 << 3 << 1 << 160;
    QTest::newRow("4: two by two") << 4 << 1920 << 2 << 2 << 160;
    QTest::newRow("5: three and two") << 5 << 1920 << 3 << 2 << 160;
    QTest::newRow("7: three, three, one") << 7 << 1920 << 3 << 3 << 160;
    QTest::newRow("9") << 9 << 1920 << 3 << 3 << 160;
    QTest::newRow("3 at 1448") << 3 << 1448 << 3 << 1 << 160;
    QTest::newRow("3 at 1447") << 3 << 1447 << 3 << 1 << 159;
    // Four pictures stand in two columns, yet their cells are still a third of the width: 109 and
    // not a half.
    QTest::newRow("4 at the smallest window") << 4 << 1295 << 2 << 2 << 109;
}

void MediaCardTest::ImageGrid()
{
    QFETCH(int, count);
    QFETCH(int, window_width);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, cell);
    SetMainWindowWidth(window_width);
    const QVector<VLImage> images = Images(count);
    ActivityImageWidget grid(77, images);
    QCOMPARE(grid.column_count(), columns);
    QCOMPARE(grid.row_count(), rows);
    QCOMPARE(grid.cell_size(), QSize(cell, cell));
    // Gaps of 8 px lie between the rows only, none outside: three rows of 160 make 480 + 16 = 496.
    QCOMPARE(grid.height(), rows * cell + (rows - 1) * 8);
    QCOMPARE(grid.minimumWidth(), 144 + columns * cell + (columns - 1) * 8);
    auto* layout = qobject_cast<QGridLayout*>(grid.layout());
    // Four pictures are the one case with two in a row. Picture 3 then lands in row 1, column 1,
    // whereas with five it would start row 1 at column 0.
    const int per_row = count == 4 ? 2 : 3;
    for (int i = 0; i < count; ++i) {
        QPushButton* button = grid.image_button(i);
        QCOMPARE(button->size(), QSize(cell, cell));
        QCOMPARE(button->iconSize(), QSize(cell, cell));
        int row = 0, column = 0, row_span = 0, column_span = 0;
        layout->getItemPosition(layout->indexOf(button), &row, &column, &row_span, &column_span);
        QCOMPARE(row, i / per_row);
        QCOMPARE(column, i % per_row);
    }

    QSignalSpy browse(SignalForwarder::instance(),
                      qOverload<int, QVector<VLImage>, int>(&SignalForwarder::BrowseImages));
    grid.show();
    // Clicking the last picture gives an index that differs for each count, so a fixed index of 0
    // would fail wherever there is more than one.
    QTest::mouseClick(grid.image_button(count - 1), Qt::LeftButton);
    QCOMPARE(browse.size(), 1);
    QCOMPARE(browse.at(0).at(0).toInt(), 77);
    QCOMPARE(browse.at(0).at(1).value<QVector<VLImage>>().size(), count);
    QCOMPARE(browse.at(0).at(2).toInt(), count - 1);
}

void MediaCardTest::ThumbnailsFromTheStorage()
{
    const VLActivity activity = activitytest::FetchActivity(9104);  // nine pictures
    QCOMPARE(activity.images.size(), 9);
    FeedWindow feed;
    ActivityItemWidget* card = feed.Add(activity);
    ActivityImageWidget* grid = card->image_widget();
    QVERIFY(grid);
    QCOMPARE(grid->width(), activitytest::kMainWindowWidth - 808);
    // Scaled the same way as a waiting thumbnail, so that an icon still showing the placeholder
    // compares equal and fails the check below.
    const QImage placeholder =
        QPixmap(kImgPlaceholder).scaled(160, 160, Qt::IgnoreAspectRatio, Qt::FastTransformation).toImage();
    QVERIFY(activitytest::WaitForImages());
    for (int i = 0; i < 9; ++i)
        QVERIFY(grid->image_button(i)->icon().pixmap(160, 160).toImage() != placeholder);
    // Each asked the storage for its 160 x 160 copy.
    const QString first = QUrl(activity.images.first().url_qc).path();
    const QList<vltest::ReceivedRequest> requests = activitytest::Prepare()->Requests(first);
    QVERIFY(!requests.isEmpty());
    // The size is part of the query, so the storage does the scaling and the full picture is not
    // fetched for a thumbnail.
    QCOMPARE(requests.first().raw_query, QStringLiteral("imageView2/1/w/160/h/160"));

    // The third thumbnail opens the browser on all nine at index 2.
    QSignalSpy browse(SignalForwarder::instance(),
                      qOverload<int, QVector<VLImage>, int>(&SignalForwarder::BrowseImages));
    QTest::mouseClick(grid->image_button(2), Qt::LeftButton);
    QCOMPARE(browse.size(), 1);
    QCOMPARE(browse.at(0).at(0).toInt(), 9104);
    QCOMPARE(browse.at(0).at(1).value<QVector<VLImage>>().at(2).url_qc, activity.images.at(2).url_qc);
    QCOMPARE(browse.at(0).at(2).toInt(), 2);
}

void MediaCardTest::GridFollowsTheMainWindow()
{
    FeedWindow feed;
    ActivityItemWidget* card = feed.Add(activitytest::FetchActivity(9103));
    ActivityImageWidget* grid = card->image_widget();
    QCOMPARE(grid->cell_size(), QSize(160, 160));
    // The height at the wide window is kept, to show later that the card shrank even though its
    // words may need more lines.
    const int tall = card->height();
    SetMainWindowWidth(1295);
    feed.window()->resize(1295 - 744, feed.window()->height());
    QTRY_COMPARE(grid->cell_size(), QSize(109, 109));
    QCOMPARE(grid->image_button(3)->size(), QSize(109, 109));
    // Two rows of smaller cells; the words wrap anew at the narrower width.
    QTRY_COMPARE(grid->height(), 2 * 109 + 8);
    // The card's height is the sum of its parts: 104 px above the words, the words, the grid with
    // 16 px before and after it, the 40 px bar and 18 px below. With a grid of 226 px that is 420
    // px plus the words.
    QTRY_COMPARE(card->height(), 104 + card->text_label()->height() + 16 + grid->height() + 16 + 40 + 18);
    QVERIFY(card->height() < tall);
    // The grid is never wider than its card; otherwise it takes the main window's width less 808,
    // here 487 px.
    QCOMPARE(grid->width(), qMin(card->width(), 1295 - 808));
}

void MediaCardTest::VideoCard()
{
    const VLActivity activity = activitytest::FetchActivity(9107);
    FeedWindow feed;
    ActivityItemWidget* card = feed.Add(activity);
    ActivityVideoWidget* video = card->video_widget();
    QVERIFY(video);
    QCOMPARE(video->size(), QSize(320, 240));
    // The 64 px button lies in the middle: (320 - 64) / 2 = 128 across and (240 - 64) / 2 = 88
    // down.
    QCOMPARE(video->play_button()->geometry(), QRect(128, 88, 64, 64));
    // The storage's first frame, scaled into the black thumbnail.
    QTRY_VERIFY_WITH_TIMEOUT(!video->thumbnail_label()->pixmap(Qt::ReturnByValue).isNull(), 20000);
    const QPixmap frame = video->thumbnail_label()->pixmap(Qt::ReturnByValue);
    QCOMPARE(frame.width(), 320);
    // The frame fills the width and keeps its 16:9 shape, so it is 180 px high and not the 240 px
    // of the thumbnail.
    QCOMPARE(frame.height(), 180);
    const QList<vltest::ReceivedRequest> frames =
        activitytest::Prepare()->Requests(QUrl(activity.video.url).path());
    // The picture comes from the video's own address, with a query that asks for its frame at
    // offset 0.
    QCOMPARE(frames.first().raw_query, QStringLiteral("vframe/jpg/offset/0"));

    QSignalSpy play(SignalForwarder::instance(), qOverload<VLMultimedia>(&SignalForwarder::PlayVideo));
    QTest::mouseClick(video->play_button(), Qt::LeftButton);
    QCOMPARE(play.size(), 1);
    QCOMPARE(play.at(0).at(0).value<VLMultimedia>().url, activity.video.url);
}

void MediaCardTest::VideoWithoutFrame()
{
    VLMultimedia record;
    // An address of the platform over plain http: asked for over https, and not there.
    record.url =
        activitytest::Prepare()->Origin().replace(QStringLiteral("https://"), QStringLiteral("http://")) +
        QStringLiteral("/media/gone.mp4");
    ActivityVideoWidget video(nullptr, record);
    video.show();
    // The request has to be seen first. Without it, the empty label would prove nothing, as it is
    // also empty before anything was asked for. The wait after it lets the failed load finish.
    QTRY_VERIFY(!activitytest::Prepare()->Requests(QStringLiteral("/media/gone.mp4")).isEmpty());
    QVERIFY(activitytest::WaitForImages());
    QVERIFY(video.thumbnail_label()->pixmap(Qt::ReturnByValue).isNull());
    // With no frame to show, the thumbnail stays plain black.
    QCOMPARE(video.grab().toImage().pixelColor(10, 10), QColor(Qt::black));
}

void MediaCardTest::PicturesComeWithoutScrolling_data()
{
    QTest::addColumn<int>("activity_id");
    QTest::addColumn<QString>("part");
    QTest::newRow("the author's portrait") << 9101 << "portrait";
    QTest::newRow("an image grid's thumbnail") << 9103 << "thumbnail";
    QTest::newRow("a video's first frame") << 9107 << "frame";
    QTest::newRow("a report's cover") << 9108 << "cover";
    QTest::newRow("a comment's portrait") << 9101 << "comment portrait";
}

void MediaCardTest::PicturesComeWithoutScrolling()
{
    QFETCH(int, activity_id);
    QFETCH(QString, part);
    const VLActivity activity = activitytest::FetchActivity(activity_id);
    QVERIFY(activity.id == activity_id);
    // A picture an earlier test left in the pixmap cache is shown as the
    // widget is made: only a fetch shows what this test means.
    QPixmapCache::clear();
    // A feed that is never scrolled: nine pictures fill its window, the card
    // lies below its bottom. A comment row is made and never shown.
    FeedWindow feed(600);
    // This card of nine pictures fills the window, which pushes the card under test below the
    // visible part.
    feed.Add(activitytest::FetchActivity(9104));
    std::unique_ptr<ActivityCommentItemWidget> comment_row;
    QWidget* picture = nullptr;
    // The lambda holds `picture` by reference because the widget is only chosen later. A pixmap's
    // cache key changes when another one is set, which shows an arrival without comparing pixels.
    // The thumbnail is a button and keeps its picture as an icon, the other parts are labels.
    const auto picture_key = [&picture]() {
        if (auto* label = qobject_cast<QLabel*>(picture))
            return label->pixmap(Qt::ReturnByValue).cacheKey();
        return static_cast<QPushButton*>(picture)->icon().cacheKey();
    };
    // Read as the widget is made: the filler card asked for the same
    // portrait, which may come while the card is added.
    qint64 made_with = 0;
    if (part == QLatin1String("comment portrait")) {
        VLComment comment;
        comment.id = 1;
        comment.author = activity.author;
        comment.comment = QStringLiteral("收到");
        // The row is made without a parent and never shown, so no show or paint event can be what
        // starts the load of its portrait.
        comment_row = std::make_unique<ActivityCommentItemWidget>(activity, comment, false);
        picture = comment_row->findChild<QLabel*>(QStringLiteral("portrait_label_"));
        QVERIFY(picture);
        made_with = picture_key();
    } else {
        feed.Add(activity, 3, [&](ActivityItemWidget* card) {
            if (part == QLatin1String("portrait"))
                picture = card->portrait_label();
            else if (part == QLatin1String("thumbnail"))
                picture = card->image_widget()->image_button(0);
            else if (part == QLatin1String("frame"))
                picture = card->video_widget()->thumbnail_label();
            else
                picture = card->report_widget()->cover_label();
            if (picture)
                made_with = picture_key();
        });
        QVERIFY(picture);
    }

    // On a timeout the message tells the two usual cases apart: a picture that was never asked
    // for, and one that was asked for but is still held by the loader.
    if (!QTest::qWaitFor([&] { return picture_key() != made_with; }, 20000)) {
        // What the image host was asked for, and what the loader still holds.
        QStringList asked;
        for (const vltest::ReceivedRequest& request : activitytest::Prepare()->Requests()) {
            if (request.host == QLatin1String("files"))
                asked << request.path;
        }
        QFAIL(qPrintable(QStringLiteral("no picture came; loads held: %1; the image host was asked for: %2")
                             .arg(ImageLoader::instance()->PendingRequestCount())
                             .arg(asked.join(QStringLiteral(", ")))));
    }
    // The picture may come before the list laid the card out below the
    // others.
    QTRY_VERIFY(picture->visibleRegion().isEmpty());
    // The list still stands at its top, so no scrolling brought the picture in.
    QCOMPARE(feed.list()->verticalScrollBar()->value(), 0);
}

void MediaCardTest::VoiceTimeText_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0 << QStringLiteral("00:00");
    QTest::newRow("75 s") << 75 << QStringLiteral("01:15");
    // Minutes run on past 59 and there is no hours field: 3725 s is 62 x 60 + 5, shown as 62:05.
    QTest::newRow("past an hour") << 3725 << QStringLiteral("62:05");
}

void MediaCardTest::VoiceTimeText()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(ActivityVoicePlayerForm::TimeText(seconds), text);
    ActivityVoicePlayerForm strip(nullptr, Clip(long_clip_, seconds));
    // The strip shows the time played and the length, split by a slash. Before playing the first
    // part is 00:00 whatever the length.
    QCOMPARE(strip.time_label()->text(), QStringLiteral("00:00/") + text);
    QCOMPARE(strip.size(), QSize(320, 48));
}

void MediaCardTest::VoiceStripLooksAsItsSheet()
{
    // On the card's grey, beside a widget that carries the strip's sheet.
    QWidget card;
    card.setObjectName(QStringLiteral("ActivityForm"));
    card.setAttribute(Qt::WA_StyledBackground);
    card.setStyleSheet(QStringLiteral("#ActivityForm{background: #F5F5F5}"));
    card.resize(400, 140);
    // The strip and its reference have the same size and the same x, one at y 16 and the other at
    // y 76, so they lie on the card's grey without touching.
    auto* strip = new ActivityVoicePlayerForm(&card, Clip(long_clip_, 75));
    strip->move(16, 16);
    auto* sheet = new QWidget(&card);
    sheet->setObjectName(QStringLiteral("ActivityVoicePlayerForm"));
    sheet->setAttribute(Qt::WA_StyledBackground);
    sheet->setStyleSheet(
        QStringLiteral("#ActivityVoicePlayerForm{border: 1px solid #999999;border-radius: 8px;}"));
    sheet->setGeometry(16, 76, 320, 48);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    // Only the frame is compared: the strip's picture, time and button aside.
    for (QWidget* part : strip->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        part->hide();
    const QImage painted = card.grab(strip->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage drawn = card.grab(sheet->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    // The middle of the strip has the card's own grey, so the inside is left unpainted. It also
    // shows that the hidden parts are really gone from the picture.
    QCOMPARE(painted.pixelColor(160, 24), QColor(0xF5, 0xF5, 0xF5));
    QCOMPARE(painted, drawn);
}

void MediaCardTest::ClipAThenClipB()
{
    // Neither record knows its length: the player's report fills it in,
    // whether it comes before the clip starts or after.
    QWidget window;
    auto* a = new ActivityVoicePlayerForm(&window, Clip(long_clip_));
    auto* b = new ActivityVoicePlayerForm(&window, Clip(short_clip_));
    b->move(0, 60);
    window.show();
    // The label is watched and the log connected before the first click, so that no early change
    // or report is missed.
    QStringList* a_times = WatchTimes(a, &window);
    PlayerLog log;

    // A is started by a click on the strip's body and B by its play button, so both ways of
    // starting a clip are used.
    QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(100, 24));
    QCOMPARE(a->play_state(), int(ActivityVoicePlayerForm::kPlaying));
    QVERIFY(a->animation()->state() == QMovie::Running);
    // The right half turns from 00:00 to 00:04 when the player reports the length, while B keeps
    // its zeros because that report is not about its clip.
    QTRY_COMPARE_WITH_TIMEOUT(a->time_label()->text(), QStringLiteral("00:01/00:04"), kPlayWait);
    QCOMPARE(b->time_label()->text(), QStringLiteral("00:00/00:00"));

    QTest::mouseClick(b->play_button(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(log.events.size(), 4, kPlayWait);
    // The order counts: the long clip must be reported finished before the short one starts, as
    // there is one player for both strips.
    QCOMPARE(log.events, (QStringList{QStringLiteral("started long"), QStringLiteral("finished long"),
                                      QStringLiteral("started short"), QStringLiteral("finished short")}));
    // A went back to its start when B began, and followed nothing of B.
    QCOMPARE(a->play_state(), int(ActivityVoicePlayerForm::kStopped));
    // A stopped strip drops the time played but keeps the length it learned.
    QCOMPARE(a->time_label()->text(), QStringLiteral("00:00/00:04"));
    QVERIFY(a->animation()->state() != QMovie::Running);
    QCOMPARE(a->animation()->currentFrameNumber(), 0);
    // Once A knew its length it never showed another one.
    const int known = a_times->indexOf(QStringLiteral("00:00/00:04"));
    QVERIFY(known >= 0);
    // Looks at every label from the first one with A's length onwards. If A had taken over B's
    // length, one of them would end in another value.
    for (const QString& text : a_times->mid(known))
        QVERIFY2(text.endsWith(QStringLiteral("/00:04")), qPrintable(text));
    QCOMPARE(b->play_state(), int(ActivityVoicePlayerForm::kStopped));
    // B's clip of 0.6 s has no whole second, so its length shows as 00:00 even after it was
    // played.
    QCOMPARE(b->time_label()->text(), QStringLiteral("00:00/00:00"));
}

void MediaCardTest::PausedStripTakesTheSoundAlong()
{
    // Made without a parent and on the heap, because the test deletes the strip itself while its
    // clip is paused.
    auto* strip = new ActivityVoicePlayerForm(nullptr, Clip(long_clip_, 4));
    strip->show();
    PlayerLog log;
    QTest::mouseClick(strip->play_button(), Qt::LeftButton);
    // Pausing waits for the start report, so that the pause meets a clip that is really playing.
    QTRY_COMPARE_WITH_TIMEOUT(log.events, QStringList{QStringLiteral("started long")}, kPlayWait);
    QTest::mouseClick(strip->play_button(), Qt::LeftButton);
    QCOMPARE(strip->play_state(), int(ActivityVoicePlayerForm::kPaused));
    QVERIFY(strip->animation()->state() == QMovie::Paused);
    const QString paused_at = strip->time_label()->text();
    QTest::qWait(300);
    QCOMPARE(strip->time_label()->text(), paused_at);
    delete strip;
    QTRY_COMPARE_WITH_TIMEOUT(log.events.size(), 2, kPlayWait);
    // The clip was paused well before its 4 s were over, so this report comes from deleting the
    // strip and not from the clip's natural end.
    QCOMPARE(log.events.last(), QStringLiteral("finished long"));
}

void MediaCardTest::OnlyAStillClickPlays()
{
    ActivityVoicePlayerForm strip(nullptr, Clip(long_clip_, 4));
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    // The pointer moves 40 px across and 4 px down between press and release, which makes it a
    // drag. It must leave the strip stopped, though both ends lie on it.
    QTest::mousePress(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(100, 20));
    QTest::mouseMove(&strip, QPoint(140, 24));
    QTest::mouseRelease(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(140, 24));
    QCOMPARE(strip.play_state(), int(ActivityVoicePlayerForm::kStopped));
    // Without movement the same spot does play, so the drag was refused for its movement and not
    // for its place. A second still click elsewhere on the strip pauses it.
    QTest::mouseClick(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(140, 24));
    QCOMPARE(strip.play_state(), int(ActivityVoicePlayerForm::kPlaying));
    QTest::mouseClick(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(60, 24));
    QCOMPARE(strip.play_state(), int(ActivityVoicePlayerForm::kPaused));
}
