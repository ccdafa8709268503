/*
 * Runs ActivityImageUploadWorkManager against the fake platform: a posted activity's pictures are
 * uploaded with their tickets, the post is then marked as published, and a signal reports how the
 * run ended. Posted builds the activity, tickets and picture bytes and registers the publish
 * reply; AddAndRun and RunToEnd start a run and wait for that signal. The manager is one shared
 * instance and a failed work stays in it, so the cases give their posts different ids. Replies and
 * upload errors are cleared before each case, which then sets its own.
 */
#include "UploadWorkTest.h"

#include "ActivitiesTestSupport.h"
#include "ComposerTestSupport.h"
#include "activities/ActivityImageUploadWork.h"
#include "activities/ActivityImageUploadWorkManager.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace composertest;

namespace {

// Upper bound for one wait, not a delay: a run that ends sooner lets the test go on at once.
constexpr int kWaitMs = 30000;

// Only initTestCase checks this pointer for null; the other callers dereference it. QTest runs no
// case once initTestCase has failed, so the one check covers them.
vltest::FakePlatform* platform()
{
    return activitytest::Prepare();
}

// QBuffer writes into the array it is given, so the array holds the whole PNG once save returns.
// The chosen sizes matter, because cases compare the size of a decoded local picture with them.
QByteArray PngBytes(int width, int height, QColor color = QColor(0x7F, 0xB3, 0xE6))
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The token is made for the same bucket and key as the ticket itself. Cases later ask the platform
// for the stored object by this key.
QiniuUploadParameter Ticket(const QString& key)
{
    const QString bucket = QStringLiteral("demo");
    return QiniuUploadParameter(bucket, QStringLiteral("127.0.0.1/files"), key,
                                vltest::FakePlatform::MakeUploadToken(bucket, key));
}

// A posted activity with one image per picture, its tickets by sequence,
// and the publish request answered for its id.
struct PostedImages {
    VLActivity activity;
    QVector<QiniuUploadParameter> tickets;
    QVector<QByteArray> data;
};

// Call it after init, which clears the replies, because it registers the publish reply for the id.
// That reply is a success; a case that wants a failing publish sets another one for the same path
// afterwards.
PostedImages Posted(int id, const QVector<QByteArray>& pictures)
{
    PostedImages posted;
    posted.activity.id = id;
    posted.activity.group = activitytest::kKindsCircle;
    posted.data = pictures;
    // The index joins the three lists: picture i has ticket i and the image with sequence i. For
    // post 880102 the second picture gets the key image/work-880102-1, and its url_qc ends with
    // that key.
    for (int i = 0; i < pictures.size(); ++i) {
        const QString key = QStringLiteral("image/work-%1-%2").arg(id).arg(i);
        posted.tickets.append(Ticket(key));
        VLImage image;
        image.sequence = i;
        image.url_qc = QStringLiteral("http://127.0.0.1/files/") + key;
        posted.activity.images.append(image);
    }
    platform()->SetJsonReply(QStringLiteral("PUT"), QStringLiteral("/kqactivity-mark-published/%1/").arg(id),
                             200,
                             QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("published"), true}});
    return posted;
}

ActivityImageUploadWorkManager* manager()
{
    return ActivityImageUploadWorkManager::instance();
}

// Adds the work and waits for the end of its run; the success flag, or
// false when it did not end.
bool RunToEnd(QSignalSpy& spy, const std::function<void()>& start, bool* success)
{
    // Signals are counted before the start, so a spy that serves a first run and its retry waits
    // for a new one: at the retry it holds 1 and the wait needs 2. Counted after the start, a
    // signal sent during it would be missed.
    const int before = spy.size();
    start();
    // On a timeout the success flag keeps the value the caller gave it, and only the return value
    // tells.
    if (!QTest::qWaitFor([&]() { return spy.size() > before; }, kWaitMs))
        return false;
    *success = spy.last().at(1).toBool();
    return true;
}

// Adds a work for the post and waits for the end of its first run.
bool AddAndRun(QSignalSpy& spy, const PostedImages& posted, bool* success)
{
    return RunToEnd(
        spy,
        [&]() {
            manager()->AddWork(new ActivityImageUploadWork(posted.activity, posted.tickets, posted.data));
        },
        success);
}

}  // namespace

void UploadWorkTest::initTestCase()
{
    QVERIFY(platform());
}

void UploadWorkTest::init()
{
    platform()->ClearReplies();
    platform()->Control(QStringLiteral("DELETE"), QStringLiteral("/upload/errors"));
}

void UploadWorkTest::CutsCentredSquares_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("scaled");
    QTest::addColumn<QPoint>("cut");
    // The shorter side is scaled to 160 and the longer one is cut evenly on both ends. In the
    // photo row 4000 x 3000 becomes 213 x 160, and (213 - 160) / 2 rounds down to a left offset of
    // 26.
    QTest::newRow("wide") << QSize(1000, 500) << QSize(320, 160) << QPoint(80, 0);
    QTest::newRow("tall") << QSize(500, 1000) << QSize(160, 320) << QPoint(0, 80);
    QTest::newRow("photo") << QSize(4000, 3000) << QSize(213, 160) << QPoint(26, 0);
}

void UploadWorkTest::CutsCentredSquares()
{
    QFETCH(QSize, size);
    QFETCH(QSize, scaled);
    QFETCH(QPoint, cut);
    // Quarters of four colours show where the cut lies.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // Red follows the column and green the row, so a square cut at another offset has other pixels
    // and the comparison below fails.
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            picture.setPixelColor(x, y, QColor(x * 255 / size.width(), y * 255 / size.height(), 128));
    }
    const QPixmap square = ActivityImageUploadWorkManager::SquareThumbnail(QPixmap::fromImage(picture));
    // The expected picture goes through the same scaling and the same pixmap conversion, which
    // lets the images be compared pixel for pixel.
    const QPixmap expected = QPixmap::fromImage(picture).scaled(160, 160, Qt::KeepAspectRatioByExpanding,
                                                                Qt::SmoothTransformation);
    // Checks the row's own numbers: the cut offset only makes sense for a picture scaled to this
    // size.
    QCOMPARE(expected.size(), scaled);
    QCOMPARE(square.size(), QSize(160, 160));
    QCOMPARE(square.toImage(), expected.copy(QRect(cut, QSize(160, 160))).toImage());
}

void UploadWorkTest::StoresPublishesAndForgets()
{
    PostedImages posted = Posted(880101, {PngBytes(1000, 500), PngBytes(500, 1000)});
    QSignalSpy finished(manager(), &ActivityImageUploadWorkManager::ActivityImageUploadWorkFinished);
    auto* work = new ActivityImageUploadWork(posted.activity, posted.tickets, posted.data);
    // Local pictures are looked up by the image's url_qc, and their thumbnails by the same text
    // with ThumbnailSuffix appended.
    const QString full_key = posted.activity.images.at(0).url_qc;
    bool success = false;
    QVERIFY(RunToEnd(
        finished,
        [&]() {
            // These checks run inside the start callback, before RunToEnd begins to wait. A
            // failing one leaves only the callback, so the case is marked as failed but the run is
            // still waited for.
            manager()->AddWork(work);
            // Shown at once, before any upload ended.
            QVERIFY(manager()->ContainsWork(880101));
            QCOMPARE(manager()->GetLocalImage(full_key).size(), QSize(1000, 500));
            QCOMPARE(
                manager()->GetLocalImage(full_key + ActivityImageUploadWorkManager::ThumbnailSuffix()).size(),
                QSize(160, 160));
            // An unknown suffix must give a null picture, not fall back to the full one.
            QVERIFY(manager()->GetLocalImage(full_key + QStringLiteral("?other")).isNull());
        },
        &success));
    QVERIFY(success);
    QCOMPARE(finished.last().at(0).value<VLActivity>().id, 880101);
    QCOMPARE(platform()->UploadedObject(posted.tickets.at(0).key), posted.data.at(0));
    QCOMPARE(platform()->UploadedObject(posted.tickets.at(1).key), posted.data.at(1));
    QCOMPARE(LastJsonBody(*platform(), QStringLiteral("PUT"),
                          QStringLiteral("/kqactivity-mark-published/880101/")),
             QJsonObject({{QStringLiteral("published"), true}}));
    // A successful end drops the work together with its local pictures.
    QVERIFY(!manager()->ContainsWork(880101));
    QVERIFY(manager()->GetLocalImage(full_key).isNull());
}

void UploadWorkTest::RetriesAFailedImageWithStoredOnesCounted()
{
    PostedImages posted = Posted(880102, {PngBytes(40, 30), PngBytes(30, 40), PngBytes(50, 50)});
    // The second image fails its first upload only.
    platform()->SetUploadError(posted.tickets.at(1).key, 599, 1);
    QSignalSpy finished(manager(), &ActivityImageUploadWorkManager::ActivityImageUploadWorkFinished);
    // Starts as the opposite of the expected result, so the check below passes only if the run
    // really reported a failure.
    bool success = true;
    QVERIFY(AddAndRun(finished, posted, &success));
    QVERIFY(!success);
    // The others were still tried; the post stays for a retry with its pictures.
    QCOMPARE(platform()->UploadedObject(posted.tickets.at(0).key), posted.data.at(0));
    QVERIFY(platform()->UploadedObject(posted.tickets.at(1).key).isEmpty());
    QCOMPARE(platform()->UploadedObject(posted.tickets.at(2).key), posted.data.at(2));
    // With one image missing the post must not be published, so no request may have gone out yet.
    QCOMPARE(RequestCount(*platform(), QStringLiteral("PUT"),
                          QStringLiteral("/kqactivity-mark-published/880102/")),
             0);
    QVERIFY(manager()->ContainsWork(880102));
    QVERIFY(!manager()->GetLocalImage(posted.activity.images.at(1).url_qc).isNull());

    // The first and third answer 614 now, the second 200.
    QVERIFY(RunToEnd(
        finished, [&]() { manager()->RetryWork(880102); }, &success));
    QVERIFY(success);
    QCOMPARE(platform()->UploadedObject(posted.tickets.at(1).key), posted.data.at(1));
    // One request in total: the failed run sent none and the retry sent one.
    QCOMPARE(RequestCount(*platform(), QStringLiteral("PUT"),
                          QStringLiteral("/kqactivity-mark-published/880102/")),
             1);
    QVERIFY(!manager()->ContainsWork(880102));
}

void UploadWorkTest::RetriesAFailedPublish()
{
    PostedImages posted = Posted(880103, {PngBytes(20, 20)});
    // Replaces the success that Posted registered for this path, so the image is stored and only
    // the publish fails.
    platform()->SetJsonReply(QStringLiteral("PUT"), QStringLiteral("/kqactivity-mark-published/880103/"), 500,
                             QJsonObject{{QStringLiteral("detail"), QStringLiteral("error")}});
    QSignalSpy finished(manager(), &ActivityImageUploadWorkManager::ActivityImageUploadWorkFinished);
    bool success = true;
    QVERIFY(AddAndRun(finished, posted, &success));
    QVERIFY(!success);
    QVERIFY(manager()->ContainsWork(880103));

    platform()->SetJsonReply(QStringLiteral("PUT"), QStringLiteral("/kqactivity-mark-published/880103/"), 200,
                             QJsonObject{{QStringLiteral("published"), true}});
    QVERIFY(RunToEnd(
        finished, [&]() { manager()->RetryWork(880103); }, &success));
    QVERIFY(success);
    // The count spans both runs: the request answered with 500 and the one answered with 200.
    QCOMPARE(RequestCount(*platform(), QStringLiteral("PUT"),
                          QStringLiteral("/kqactivity-mark-published/880103/")),
             2);
}

void UploadWorkTest::OneEndKeepsAnotherWorksPictures()
{
    PostedImages first = Posted(880104, {PngBytes(60, 60)});
    PostedImages second = Posted(880105, {PngBytes(70, 70)});
    // The second never gets its image stored.
    platform()->SetUploadError(second.tickets.at(0).key, 599, 0);
    QSignalSpy finished(manager(), &ActivityImageUploadWorkManager::ActivityImageUploadWorkFinished);
    manager()->AddWork(new ActivityImageUploadWork(second.activity, second.tickets, second.data));
    manager()->AddWork(new ActivityImageUploadWork(first.activity, first.tickets, first.data));
    // Waits for both ends, so the checks hold whichever work finishes first.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, kWaitMs);
    QVERIFY(!manager()->ContainsWork(880104));
    QVERIFY(manager()->GetLocalImage(first.activity.images.at(0).url_qc).isNull());
    QVERIFY(manager()->ContainsWork(880105));
    QCOMPARE(manager()->GetLocalImage(second.activity.images.at(0).url_qc).size(), QSize(70, 70));
    // The thumbnail must survive too. It is 160 x 160 although the picture is only 70 x 70,
    // because smaller pictures are scaled up.
    QCOMPARE(manager()
                 ->GetLocalImage(second.activity.images.at(0).url_qc +
                                 ActivityImageUploadWorkManager::ThumbnailSuffix())
                 .size(),
             QSize(160, 160));
}

void UploadWorkTest::MismatchedTicketsFailWithoutReadingOutOfRange()
{
    PostedImages posted = Posted(880106, {PngBytes(20, 20), PngBytes(30, 30)});
    // Leaves two pictures with a single ticket. The run must end as failed, yet the picture that
    // has a ticket is still uploaded.
    posted.tickets.removeLast();
    QSignalSpy finished(manager(), &ActivityImageUploadWorkManager::ActivityImageUploadWorkFinished);
    bool success = true;
    QVERIFY(AddAndRun(finished, posted, &success));
    QVERIFY(!success);
    QCOMPARE(platform()->UploadedObject(posted.tickets.at(0).key), posted.data.at(0));
}

void UploadWorkTest::RetryWithoutWorkDoesNothing()
{
    QSignalSpy finished(manager(), &ActivityImageUploadWorkManager::ActivityImageUploadWorkFinished);
    manager()->RetryWork(880199);
    // Passing takes the full 500 ms, since the absence of a signal can only be seen by waiting.
    QVERIFY(!QTest::qWaitFor([&]() { return !finished.isEmpty(); }, 500));
    QVERIFY(!manager()->ContainsWork(880199));
}
