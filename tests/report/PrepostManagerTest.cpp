/*
 * Drives the pre-posted report manager through its signals, with the local platform as its server
 * and the page folder on disk as evidence. A test stores a report, arranges files or replies,
 * clears the recorded requests, then emits a signal and compares the answers, the downloads
 * counted and the files left behind. The manager is one shared instance and the platform is shared
 * as well, so each test takes a document path of its own, which keeps its download counts apart.
 * Replies must be set before the signal goes out.
 */
#include "PrepostManagerTest.h"

#include "ClientPlatform.h"
#include "LogCapture.h"
#include "MeetingsTestSupport.h"
#include "ProcessMemory.h"
#include "report/prepost/PrepostReportManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace meetingstest;

namespace {

// Asks the manager for a check and waits for its one answer.
QList<bool> Check(const VLReport& report, int expected_answers = 1)
{
    // The spy must exist before the signal is emitted, or a quick answer would be missed.
    QSignalSpy done(PrepostReportManager::instance(), &PrepostReportManager::CheckReportFileDone);
    emit PrepostReportManager::instance()->CheckReportFileSignal(report);
    QList<bool> answers;
    // On a timeout the list comes back empty, which equals neither {true} nor {false}, so the
    // caller's comparison fails.
    if (!QTest::qWaitFor([&] { return done.count() >= expected_answers; }, kWaitMs))
        return answers;
    // No second answer follows the first.
    QTest::qWait(300);
    // Extra answers are kept, not dropped: a check answered twice gives {true, true} and fails
    // against a list of one.
    for (const QList<QVariant>& answer : done)
        answers.append(answer.at(0).toBool());
    return answers;
}

// Creates the folder first, since QFile::open does not. The QFile closes at the end of the
// function, so the bytes are on disk before a check looks for them. A failed QVERIFY leaves only
// this helper; the test that called it is marked failed but runs on.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QString PagePath(const VLReport& report, int n, const char* suffix)
{
    return PageFolder(report) + QStringLiteral("/%1.").arg(n) + QLatin1String(suffix);
}

// The user's list after login: one entry of the report's document and page
// count, whose activity 9100 holds the document.
void SetListOfOne(vltest::FakePlatform& platform, const VLReport& report)
{
    // The entry carries no address. Its activityId 9100 leads to the second reply, so that id and
    // the path below must stay the same.
    platform.SetJsonReply(QStringLiteral("GET"), QStringLiteral("/vledu/queryActivityInfoByUser/"), 200,
                          QJsonArray{QJsonObject{{QStringLiteral("id"), 5},
                                                 {QStringLiteral("activityId"), 9100},
                                                 {QStringLiteral("groupId"), 301},
                                                 {QStringLiteral("checksum"), report.file.checksum},
                                                 {QStringLiteral("pageCount"), double(report.pageCount)}}});
    // This reply supplies the document's address, with the same checksum as the entry.
    platform.SetJsonReply(
        QStringLiteral("GET"), QStringLiteral("/kqactivity-list/9100/"), 200,
        QJsonObject{{QStringLiteral("id"), 9100},
                    {QStringLiteral("type"), QStringLiteral("survey")},
                    {QStringLiteral("survey"),
                     QJsonObject{{QStringLiteral("id"), 91005},
                                 {QStringLiteral("file"),
                                  QJsonObject{{QStringLiteral("url"), report.file.url},
                                              {QStringLiteral("checksum"), report.file.checksum}}}}}});
}

}  // namespace

// When this fails, Qt Test runs none of the test functions, so they use platform_ without checking
// it.
void PrepostManagerTest::initTestCase()
{
    platform_ = vltest::StartClientPlatform();
    QVERIFY(platform_);
}

// Qt Test calls this before each test function, and again for each data row.
void PrepostManagerTest::init()
{
    platform_->Reset();
}

void PrepostManagerTest::ImagesOnDiskAnswerWithoutARequest()
{
    const VLReport report = StoredReport(*platform_, QStringLiteral("/files/ondisk"), 3);
    for (int n = 1; n <= 3; ++n) {
        QImage image(32, 18, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QDir().mkpath(PageFolder(report));
        QVERIFY(image.save(PagePath(report, n, "png")));
    }
    // Cleared here so that the count below covers the check alone.
    platform_->ClearRequests();
    QCOMPARE(Check(report), QList<bool>{true});
    QCOMPARE(PageDownloads(*platform_, QStringLiteral("/files/ondisk")), 0);
}

// Starts one stage later than a download: the PDFs are there but no image is, so a true answer
// without a request means the images were made from the files on disk.
void PrepostManagerTest::PagePdfsOnDiskAreMadeIntoImages()
{
    const VLReport report = StoredReport(*platform_, QStringLiteral("/files/pdfsondisk"), 2);
    for (int n = 1; n <= 2; ++n)
        WriteFile(PagePath(report, n, "pdf"), PagePdf(n));
    platform_->ClearRequests();
    QCOMPARE(Check(report), QList<bool>{true});
    QCOMPARE(PageDownloads(*platform_, QStringLiteral("/files/pdfsondisk")), 0);
    for (int n = 1; n <= 2; ++n) {
        const QImage slide(PagePath(report, n, "png"));
        QVERIFY(!slide.isNull());
        // One side at its bound is enough, because a page that is not 16:9 cannot reach both
        // without being stretched: a 4:3 page 1080 high is 1440 wide.
        QVERIFY(slide.width() == 1920 || slide.height() == 1080);
    }
}

void PrepostManagerTest::AFailedDownloadAnswersOnceAndARetryFetchesOnlyWhatIsMissing()
{
    const QString path = QStringLiteral("/files/fivepages");
    VLReport report = StoredReport(*platform_, path, 5);
    // Only page 3 fails. Pages 4 and 5 come after it and show whether the check goes on past a
    // failure.
    platform_->SetReply(QStringLiteral("GET"), path + QStringLiteral("/PDF/3"), 500, QByteArray("{}"));
    platform_->ClearRequests();
    QCOMPARE(Check(report), QList<bool>{false});
    QCOMPARE(PageDownloads(*platform_, path), 5);
    QVERIFY(QFileInfo::exists(PagePath(report, 4, "png")));
    QVERIFY(!QFileInfo::exists(PagePath(report, 3, "png")));
    // If the error body were kept as 3.pdf, the retry would find a file on disk instead of
    // fetching the page.
    QVERIFY(!QFileInfo::exists(PagePath(report, 3, "pdf")));

    // The retry fetches page 3 alone.
    platform_->ClearReplies();
    platform_->ClearRequests();
    // An image made again with the same content would pass an existence test; its modification
    // time tells the difference.
    const QDateTime kept = QFileInfo(PagePath(report, 1, "png")).lastModified();
    QCOMPARE(Check(report), QList<bool>{true});
    QCOMPARE(PageDownloads(*platform_, path), 1);
    QCOMPARE(platform_->Requests(path + QStringLiteral("/PDF/3")).size(), 1);
    QVERIFY(QFileInfo::exists(PagePath(report, 3, "png")));
    QCOMPARE(QFileInfo(PagePath(report, 1, "png")).lastModified(), kept);
}

void PrepostManagerTest::FailuresNeverReadAsReady_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("no page") << "no page";
    QTest::newRow("checksum that names no folder") << "checksum";
    QTest::newRow("page off the storage hosts") << "host";
    QTest::newRow("page that does not open") << "unreadable";
}

// Each row takes a report that would pass, breaks one thing in it and expects exactly one answer,
// false.
void PrepostManagerTest::FailuresNeverReadAsReady()
{
    QFETCH(QString, fault);
    // Works on a copy because replace() changes the string in place and the comparisons below need
    // the fault unchanged. "no page" gives /files/fault-no-page.
    const QString path = QStringLiteral("/files/fault-") + QString(fault).replace(QLatin1Char(' '), '-');
    VLReport report = StoredReport(*platform_, path, 2);
    if (fault == QLatin1String("no page"))
        report.pageCount = 0;
    // The checksum names the page folder, so the parent parts in this one would lead out of it.
    if (fault == QLatin1String("checksum"))
        report.file.checksum = QStringLiteral("../../../../outside");
    if (fault == QLatin1String("host"))
        // The same server under another name: not a storage host.
        report.file.url = QStringLiteral("https://localhost:%1").arg(platform_->Port()) + path;
    // Page 2 downloads normally and fails only when it is opened, a later stage than the failed
    // reply in the retry test.
    if (fault == QLatin1String("unreadable"))
        platform_->PutFile(path + QStringLiteral("/PDF/2"), QByteArray("%PDF-1.4 broken"),
                           QStringLiteral("application/pdf"));
    platform_->ClearRequests();
    QCOMPARE(Check(report), QList<bool>{false});
    if (fault == QLatin1String("checksum"))
        QVERIFY(!QFileInfo::exists(QDir::tempPath() + QStringLiteral("/outside")));
    // Counts requests to any path: the address has to be refused before anything is sent.
    if (fault == QLatin1String("host"))
        QCOMPARE(platform_->Requests().size(), 0);
    if (fault == QLatin1String("unreadable")) {
        // A broken page does not undo the good one.
        QVERIFY(QFileInfo::exists(PagePath(report, 1, "png")));
        // Removed, so that the next check fetches it again.
        QVERIFY(!QFileInfo::exists(PagePath(report, 2, "pdf")));
        QVERIFY(!QFileInfo::exists(PagePath(report, 2, "png")));
    }
}

// Two checks of one two-page report go out back to back. The downloads of the replaced check still
// reach the platform, hence 2 x 2 = 4 requests, but only one answer may come.
void PrepostManagerTest::ALaterCheckReplacesARunningOne()
{
    const QString path = QStringLiteral("/files/slowpages");
    const VLReport report = StoredReport(*platform_, path, 2);
    for (int n = 1; n <= 2; ++n) {
        platform_->SetReply(QStringLiteral("GET"), path + QStringLiteral("/PDF/%1").arg(n), 200, PagePdf(n),
                            {{QStringLiteral("Content-Type"), QStringLiteral("application/pdf")}}, 1500);
    }
    QSignalSpy done(PrepostReportManager::instance(), &PrepostReportManager::CheckReportFileDone);
    emit PrepostReportManager::instance()->CheckReportFileSignal(report);
    emit PrepostReportManager::instance()->CheckReportFileSignal(report);
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, kWaitMs);
    QVERIFY(done.at(0).at(0).toBool());
    // Every download of both checks has come back: still one answer.
    QTRY_COMPARE_WITH_TIMEOUT(PageDownloads(*platform_, path), 4, kWaitMs);
    // Leaves time for a stray answer from the replaced check before the count is read.
    QTest::qWait(500);
    QCOMPARE(done.count(), 1);
}

// No answer signal is awaited on this path, so the images appearing on disk show that the work is
// done.
void PrepostManagerTest::TheListAfterLoginFetchesTheMissingPages()
{
    const QString path = QStringLiteral("/files/afterlogin");
    VLReport report = StoredReport(*platform_, path, 3);
    // Page 2's image is there already and is not made again.
    QImage image(40, 20, QImage::Format_ARGB32);
    // 40 x 20 is a size no rendered slide has, so the size compared at the end tells a kept image
    // from one made again.
    image.fill(Qt::red);
    QDir().mkpath(PageFolder(report));
    QVERIFY(image.save(PagePath(report, 2, "png")));
    SetListOfOne(*platform_, report);
    emit PrepostReportManager::instance()->GetUserPrepostReportListSignal(1001);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(PagePath(report, 1, "png")), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(PagePath(report, 3, "png")), kWaitMs);
    // Reading the first request is possible only after the waits above: without the list request
    // no page would have appeared.
    QCOMPARE(platform_->Requests(QStringLiteral("/vledu/queryActivityInfoByUser/")).at(0).QueryItem("userId"),
             QStringLiteral("1001"));
    QCOMPARE(platform_->Requests(path + QStringLiteral("/PDF/2")).size(), 0);
    QCOMPARE(QImage(PagePath(report, 2, "png")).size(), QSize(40, 20));
}

void PrepostManagerTest::AReportOfTooManyPagesIsRefused_data()
{
    QTest::addColumn<bool>("after_login");
    QTest::newRow("in the list after login") << true;
    QTest::newRow("checked before it starts") << false;
}

void PrepostManagerTest::AReportOfTooManyPagesIsRefused()
{
    QFETCH(bool, after_login);
    // Fifty million pages by the server's word, with a valid checksum: two
    // files looked for and a download asked for each would take hours and
    // grow the client until it is killed.
    const QString path = QStringLiteral("/files/fiftymillion-%1").arg(after_login);
    // Stored as an ordinary report of two pages; only the count is then made false, so nothing
    // else can cause the refusal.
    VLReport report = StoredReport(*platform_, path, 2);
    report.pageCount = 50000000;
    const vltest::LogCapture log;
    QSignalSpy refused(PrepostReportManager::instance(), &PrepostReportManager::CheckReportFileRefused);
    QSignalSpy done(PrepostReportManager::instance(), &PrepostReportManager::CheckReportFileDone);
    // Resets the peak before reading it, so that the growth measured at the end belongs to this
    // test and not to an earlier one.
    QVERIFY(ResetPeakResident());
    const double resident_mb = PeakResidentMb();
    if (after_login) {
        SetListOfOne(*platform_, report);
        emit PrepostReportManager::instance()->GetUserPrepostReportListSignal(1001);
        // This path is watched through the log, so the capture has to start before the signal.
        QVERIFY(
            log.WaitFor(QStringLiteral("50000000 pages, more than the 1000 a report may have"), 1, kWaitMs));
        // The manager is free at once: a report on disk answers its check.
        const VLReport small = StoredReport(*platform_, QStringLiteral("/files/afterfiftymillion"), 1);
        QImage image(32, 18, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QDir().mkpath(PageFolder(small));
        QVERIFY(image.save(PagePath(small, 1, "png")));
        QCOMPARE(Check(small), QList<bool>{true});
    } else {
        emit PrepostReportManager::instance()->CheckReportFileSignal(report);
        // Refused as a document too costly to read: the list offers no retry.
        QTRY_COMPARE_WITH_TIMEOUT(refused.count(), 1, kWaitMs);
        // qWaitFor returns false if its condition stays unmet for the whole 300 ms, so the
        // negation passes when neither a second refusal nor an ordinary answer arrives.
        QVERIFY(!QTest::qWaitFor([&] { return refused.count() > 1 || done.count() > 0; }, 300));
        QVERIFY(log.Contains(QStringLiteral("50000000 pages, more than the 1000 a report may have")));
    }
    // No download and no folder: the count is refused before any work starts on the pages.
    QCOMPARE(PageDownloads(*platform_, path), 0);
    QVERIFY(!QFileInfo::exists(PageFolder(report)));
    // Even three bytes kept for each of the fifty million pages would come to about 143 MiB and
    // break this bound.
    QVERIFY2(PeakResidentMb() - resident_mb < 128,
             qPrintable(QStringLiteral("%1 MiB more at the peak").arg(PeakResidentMb() - resident_mb)));
}
