/*
 * Drives the document, meeting and report cards against a fake platform and checks what they show,
 * what they request and where they hand an address. QtTest runs init() before each test row, which
 * clears scripted replies, recorded requests, message boxes, opened_ and the documents folder, so
 * counts start at zero. Addresses given to the desktop come back through Open() into opened_,
 * while those meant for the application's own views are watched as SignalForwarder signals.
 * Downloads go through the shared VLFileDownloader, and the saved bytes are compared with a direct
 * fetch of the same address.
 */
#include "AttachmentCardTest.h"

#include "ActivitiesTestSupport.h"
#include "activities/ActivityDocumentDisplayForm.h"
#include "activities/ActivityItemWidget.h"
#include "activities/ActivityVideoMeetingWidget.h"
#include "activities/ActivityVoiceReportWidget.h"
#include "common/ServerSettings.h"
#include "common/SignalForwarder.h"
#include "common/constants/ResourcePaths.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/QRoundProgressBar.h"
#include "widgets/WidgetUtilities.h"
#include "widgets/download/DownloadTarget.h"
#include "widgets/download/VLFileDownloadPopupWidget.h"
#include "widgets/download/VLFileDownloader.h"
#include "widgets/download/VLFileInfoWidget.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QUrlQuery>

using activitytest::FeedWindow;

namespace {

const QString kJoinPath = QStringLiteral("/kqactivity-join-meeting/");
const QString kReportPath = QStringLiteral("/vledu/getActivityInfo/");

// init() deletes this folder with everything in it, so the documents location must be one that the
// test run owns.
QString DocumentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// Gets the file past the downloader, as the reference for what was saved. It blocks for up to 20
// seconds in a nested event loop and reports no error itself: after a timeout it returns whatever
// has arrived.
QByteArray FetchFile(const QString& url)
{
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(url)));
    // The spy is made before control returns to the event loop, so the finished signal cannot slip
    // by ahead of the wait.
    QSignalSpy(reply, &QNetworkReply::finished).wait(20000);
    const QByteArray body = reply->readAll();
    delete reply;
    return body;
}

// A download bar fed as the circle page feeds it.
struct DownloadBar {
    DownloadBar()
    {
        bar.resize(1176, 63);
        bar.show();
        // The bar is the context of the connection, so the connection to the shared downloader
        // ends with the bar and does not reach into the next test.
        QObject::connect(VLFileDownloader::instance(), &VLFileDownloader::DownloadSuccess, &bar,
                         &VLFileDownloadPopupWidget::AddFileInfoWidget);
    }
    VLFileDownloadPopupWidget bar;
};

// Builds a meeting by hand for tests that script the join reply themselves. Only the id, circle,
// type and name are set; the other fields keep their defaults.
VLActivity MeetingActivity(int id)
{
    VLActivity activity;
    activity.id = id;
    activity.group = activitytest::kKindsCircle;
    activity.type = VLActivity::kMeeting;
    activity.meeting.name = QString::fromUtf8("临时会议");
    return activity;
}

// Counts from the last ClearRequests(), which init() calls, so the number covers the running test
// row alone.
int JoinRequests()
{
    return activitytest::Prepare()->Requests(kJoinPath).size();
}

}  // namespace

void AttachmentCardTest::initTestCase()
{
    // A failure here makes QtTest skip the whole class, which is why the later calls use the
    // result of Prepare() without checking it.
    QVERIFY(activitytest::Prepare());
    // Sends https and file addresses opened through QDesktopServices to Open() on this object, so
    // no browser or viewer starts and the tests can compare the addresses.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open");
}

void AttachmentCardTest::cleanupTestCase()
{
    // The handlers refer to this object, so they are taken back before it is destroyed.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void AttachmentCardTest::init()
{
    activitytest::Prepare()->ClearReplies();
    activitytest::Prepare()->ClearRequests();
    MessageBoxForm::ResetSeam();
    opened_.clear();
    // A file left by an earlier row would bring up the overwrite question and a numbered name. The
    // folder itself goes too, so a test that writes there first has to create it.
    QDir(DocumentsFolder()).removeRecursively();
}

// Follows one download from the click through the progress bar to the saved file, then to opening
// that file from the download bar.
void AttachmentCardTest::DownloadToTheDocumentsFolder()
{
    const VLActivity activity = activitytest::FetchActivity(9105);
    QCOMPARE(activity.files.size(), 2);
    const VLFile file = activity.files.first();
    DownloadBar downloads;
    FeedWindow feed;
    ActivityItemWidget* card = feed.Add(activity);
    ActivityDocumentDisplayForm* document = card->document_widgets().first();
    QCOMPARE(document->size(), QSize(320, 48));

    // The test does not return to the event loop between this click and the wait for the end, so
    // no network progress can mix with the values checked in between.
    QTest::mouseClick(document->download_button(), Qt::LeftButton);
    QRoundProgressBar* progress = document->progress_bar();
    QVERIFY(progress);
    QCOMPARE(progress->size(), QSize(26, 26));
    // Before any progress report the maximum comes from the size in the activity's record.
    QCOMPARE(progress->maximum(), double(file.size));
    QVERIFY(!document->download_button()->isEnabled());
    QVERIFY(document->download_button()->isHidden());
    // The right margin is 23 while the progress bar is shown and goes back to 16 when the download
    // button returns.
    QCOMPARE(document->card_layout()->contentsMargins(), QMargins(16, 0, 23, 0));
    // A total the server reports otherwise than the record moves the maximum.
    document->OnDownloadProgress(10, file.size + 100);
    QCOMPARE(progress->maximum(), double(file.size + 100));
    QCOMPARE(progress->value(), 10.0);

    // The progress bar disappears after a failed download as well, so its absence proves only the
    // end; the comparison of the bytes below proves success.
    QTRY_VERIFY_WITH_TIMEOUT(!document->progress_bar(), 20000);
    QVERIFY(document->download_button()->isEnabled());
    QVERIFY(!document->download_button()->isHidden());
    QCOMPARE(document->card_layout()->contentsMargins(), QMargins(16, 0, 16, 0));
    const QString path = QDir(DocumentsFolder()).filePath(file.name);
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), FetchFile(file.url));

    // The bar shows the finished file, and its card opens it.
    QTRY_COMPARE(downloads.bar.file_info_widgets().size(), 1);
    downloads.bar.file_info_widgets().first()->click();
    // Comparing the whole list also shows that nothing else was opened before or along with the
    // file.
    QCOMPARE(opened_, QList<QUrl>{QUrl::fromLocalFile(path)});
}

// Answers the overwrite question first with no, then with yes. The first answer must start no
// request, and the second must leave the older file untouched.
void AttachmentCardTest::ExistingFileAsksFirst()
{
    const VLFile file = activitytest::FetchActivity(9105).files.first();
    // init() removed the folder, and QFile does not create missing folders, so opening the file
    // for writing would fail without this.
    QDir().mkpath(DocumentsFolder());
    const QString path = QDir(DocumentsFolder()).filePath(file.name);
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("older file");
    old.close();
    ActivityDocumentDisplayForm document(nullptr, file);
    document.show();

    // The answer has to be set before the click, because the box is asked and answered while the
    // click is being handled. Here 0 declines and 1 confirms.
    MessageBoxForm::SetNextAnswer(0);
    document.download_button()->click();
    QCOMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().first().text, QString::fromUtf8("文件已存在，是否覆盖？"));
    QVERIFY(!document.progress_bar());
    QVERIFY(document.download_button()->isEnabled());
    // Gives a wrongly started download 300 ms to show itself. In the passing case the full time
    // runs out, since the wait ends early only when a request arrives.
    QVERIFY(!QTest::qWaitFor(
        [&] { return !activitytest::Prepare()->Requests(QUrl(file.url).path()).isEmpty(); }, 300));

    // Confirmed: the downloader keeps a file it did not write, and the
    // download takes a numbered name beside it.
    QSignalSpy saved(VLFileDownloader::instance(), &VLFileDownloader::DownloadSuccess);
    MessageBoxForm::SetNextAnswer(1);
    document.download_button()->click();
    QVERIFY(document.progress_bar());
    QTRY_VERIFY_WITH_TIMEOUT(!document.progress_bar(), 20000);
    QCOMPARE(saved.size(), 1);
    // The second argument of DownloadSuccess is the path the file was really saved under, which
    // differs from the wished one here.
    const QString numbered = saved.first().at(1).toString();
    QCOMPARE(numbered, DownloadTarget::NumberedPath(path, 1));
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("older file"));
    QFile downloaded(numbered);
    QVERIFY(downloaded.open(QIODevice::ReadOnly));
    QCOMPARE(downloaded.readAll(), FetchFile(file.url));
}

// The platform has no file at this address, so the card must report the failure, free its button
// again and leave no file behind.
void AttachmentCardTest::FailedDownloadIsReported()
{
    VLFile file;
    file.name = QStringLiteral("missing.pdf");
    file.size = 100;
    file.url = activitytest::Prepare()->FileUrl(QStringLiteral("demo/missing.pdf"));
    DownloadBar downloads;
    QSignalSpy failures(VLFileDownloader::instance(), &VLFileDownloader::DownloadFailure);
    ActivityDocumentDisplayForm document(nullptr, file);
    document.show();
    // Set ahead of the click although the box appears only once the download has failed, since the
    // test has no turn between the failure and the box.
    MessageBoxForm::SetNextAnswer(0);
    document.download_button()->click();
    QTRY_COMPARE_WITH_TIMEOUT(failures.size(), 1, 20000);
    QCOMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().first().text,
             QString::fromUtf8("\"missing.pdf\"下载失败，请检查网络后重试！"));
    // The message is checked straight after the failure signal, whereas the progress bar may go a
    // little later, hence the separate wait.
    QTRY_VERIFY(!document.progress_bar());
    QVERIFY(document.download_button()->isEnabled());
    QVERIFY(!QFile::exists(QDir(DocumentsFolder()).filePath(file.name)));
    // The bar is fed by DownloadSuccess alone, so a failed file must not appear in it.
    QVERIFY(downloads.bar.file_info_widgets().isEmpty());
}

// Pairs a file name as a record may carry it with the name expected on disk. Folder parts are
// dropped and only the last part counts.
void AttachmentCardTest::DownloadKeepsToABareName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("saved");
    QTest::newRow("parent folders") << QStringLiteral("../../outside.txt") << QStringLiteral("outside.txt");
    QTest::newRow("absolute") << QStringLiteral("/tmp/absolute.txt") << QStringLiteral("absolute.txt");
    // Backslashes separate folders on every system, even where a file name may legally contain
    // them.
    QTest::newRow("windows folders") << QStringLiteral("..\\..\\win.txt") << QStringLiteral("win.txt");
    // Nothing usable is left of this name, so a fixed one takes its place.
    QTest::newRow("dot dot") << QStringLiteral("..") << QStringLiteral("download");
}

void AttachmentCardTest::DownloadKeepsToABareName()
{
    QFETCH(QString, name);
    QFETCH(QString, saved);
    // The address stays that of a real file, so the download succeeds and only the replaced name
    // decides where it lands.
    VLFile file = activitytest::FetchActivity(9105).files.last();
    file.name = name;
    ActivityDocumentDisplayForm document(nullptr, file);
    document.show();
    document.download_button()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!document.progress_bar(), 20000);
    // Lists all files in the folder rather than looking for the expected one, so a second or
    // differently named file fails the row too.
    QCOMPARE(QDir(DocumentsFolder()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{saved});
}

void AttachmentCardTest::DocumentLooks()
{
    VLFile file;
    file.name = QStringLiteral("REPORT.DOCX");
    ActivityDocumentDisplayForm word(nullptr, file);
    // An upper-case DOCX ending must give the icon of a lower-case doc. Images are compared
    // because QPixmap has no comparison of its own.
    QCOMPARE(word.icon_label()->pixmap(Qt::ReturnByValue).toImage(),
             GetFileTypeIcon(QStringLiteral("a.doc")).toImage());

    file.name = QString::fromUtf8("高一年级第二学期语文阅读理解专项训练题及参考答案（含评分细则）.pdf");
    ActivityDocumentDisplayForm long_name(nullptr, file);
    long_name.show();
    // The label gets its final width only once the window is laid out, and the shortened text is
    // measured against that width below.
    QVERIFY(QTest::qWaitForWindowExposed(&long_name));
    const QString shown = long_name.name_label()->text();
    QVERIFY(shown.endsWith(QChar(0x2026)));
    QVERIFY(long_name.name_label()->fontMetrics().horizontalAdvance(shown) <=
            long_name.name_label()->width());
    // As plain text, a file name that contains tags is shown letter by letter.
    QCOMPARE(long_name.name_label()->textFormat(), Qt::PlainText);
}

void AttachmentCardTest::RunningMeeting()
{
    const VLActivity activity = activitytest::FetchActivity(9109);
    FeedWindow feed;
    ActivityItemWidget* card = feed.Add(activity);
    ActivityVideoMeetingWidget* meeting = card->meeting_widget();
    QVERIFY(meeting);
    QCOMPARE(meeting->size(), QSize(320, 336));
    QCOMPARE(meeting->tag_label()->text(), QString::fromUtf8("会议"));
    QCOMPARE(meeting->name_label()->text(), QString::fromUtf8("高一年级组周例会"));
    // The badge changes when the join answer arrives, so from here on at least one join request is
    // recorded and first() is valid.
    QTRY_COMPARE(meeting->status_label()->text(), QString::fromUtf8("进行中"));
    const vltest::ReceivedRequest join = activitytest::Prepare()->Requests(kJoinPath).first();
    QCOMPARE(join.QueryItem(QStringLiteral("activity")), QStringLiteral("9109"));
    QCOMPARE(join.QueryItem(QStringLiteral("group")), QStringLiteral("302"));

    QSignalSpy opens(SignalForwarder::instance(), &SignalForwarder::OpenVideoMeeting);
    // The event goes to the card widget itself, near the bottom of its 320 by 336 area, and not to
    // a child lying at that point.
    QTest::mouseClick(meeting, Qt::LeftButton, Qt::NoModifier, QPoint(160, 300));
    QCOMPARE(opens.size(), 1);
    QCOMPARE(opens.at(0).at(0).toString(),
             activitytest::Prepare()->Origin() + QStringLiteral("/meeting/room.html"));
    QCOMPARE(opens.at(0).at(1).value<VLActivity>().id, 9109);
    // With the address already known, a click hands the meeting to the application through the
    // signal, and the desktop is not asked.
    QVERIFY(opened_.isEmpty());
}

void AttachmentCardTest::EndedMeeting()
{
    ActivityVideoMeetingWidget meeting(activitytest::FetchActivity(9110));
    meeting.show();
    QTRY_COMPARE(meeting.status_label()->text(), QString::fromUtf8("已结束"));
    QVERIFY(!meeting.view_button()->isEnabled());
    QSignalSpy opens(SignalForwarder::instance(), &SignalForwarder::OpenVideoMeeting);
    // Tries both ways in, the click() call and a mouse click on the card, since neither may open
    // an ended meeting.
    meeting.click();
    QTest::mouseClick(&meeting, Qt::LeftButton, Qt::NoModifier, QPoint(160, 120));
    QCOMPARE(opens.size(), 0);
    // The single request is the one that fetched the status; the two clicks added none.
    QCOMPARE(JoinRequests(), 1);
    // The long name fits the label.
    QVERIFY(meeting.name_label()->text().endsWith(QChar(0x2026)));
}

void AttachmentCardTest::ClickBeforeTheAnswer()
{
    vltest::FakePlatform* platform = activitytest::Prepare();
    const QString address = platform->Origin() + QStringLiteral("/meeting.html");
    platform->SetReply(QStringLiteral("GET"), kJoinPath, 200,
                       QJsonDocument(QJsonObject{{QStringLiteral("code"), QStringLiteral("success")},
                                                 {QStringLiteral("result"), address}})
                           .toJson(),
                       {}, 600);
    ActivityVideoMeetingWidget meeting(MeetingActivity(501));
    meeting.show();
    QCOMPARE(meeting.status_label()->text(), QString::fromUtf8("加载中"));
    QSignalSpy opens(SignalForwarder::instance(), &SignalForwarder::OpenVideoMeeting);
    // Comes before the event loop has run, so the first answer cannot have been handled and the
    // card has no address yet. The click therefore sends a request of its own, which makes two.
    meeting.click();
    QTRY_COMPARE(JoinRequests(), 2);
    // The answer to the second request opens the page, once.
    QTRY_COMPARE(opened_, QList<QUrl>{QUrl(address)});
    // Lets outstanding replies finish before counting again, so a second opening caused by a late
    // answer would be noticed.
    QTRY_VERIFY(activitytest::WaitForReplies(&meeting));
    QCOMPARE(opened_.size(), 1);
    QCOMPARE(meeting.status_label()->text(), QString::fromUtf8("进行中"));
    QCOMPARE(opens.size(), 0);

    // Now the address is known: the click goes through the signal at once and sends no third
    // request, unlike the early click, which went to the desktop.
    meeting.click();
    QCOMPARE(opens.size(), 1);
    QCOMPARE(opens.at(0).at(0).toString(), address);
    QCOMPARE(JoinRequests(), 2);
}

// Each row is an address that does not belong to the platform's origin, differing in host, scheme,
// port or user info. The rows built from Origin() change just one part and rely on it beginning
// with https.
void AttachmentCardTest::MeetingAddressOutsideThePlatform_data()
{
    QTest::addColumn<QString>("address");
    const QString origin = activitytest::Prepare()->Origin();
    QTest::newRow("another host") << QStringLiteral("https://meeting.example/room");
    QTest::newRow("plain http") << QString(origin).replace(QStringLiteral("https:"),
                                                           QStringLiteral("http:")) +
                                       QStringLiteral("/meeting.html");
    QTest::newRow("another port") << QStringLiteral("https://127.0.0.1:1/meeting.html");
    QTest::newRow("user info") << QString(origin).replace(QStringLiteral("https://"),
                                                          QStringLiteral("https://a@")) +
                                      QStringLiteral("/meeting.html");
    // Open() also handles the file scheme, so an attempt to open this address would be recorded in
    // opened_.
    QTest::newRow("a file") << QStringLiteral("file:///etc/passwd");
}

void AttachmentCardTest::MeetingAddressOutsideThePlatform()
{
    QFETCH(QString, address);
    activitytest::Prepare()->SetJsonReply(QStringLiteral("GET"), kJoinPath, 200,
                                          QJsonObject{{QStringLiteral("code"), QStringLiteral("success")},
                                                      {QStringLiteral("result"), address}});
    QSignalSpy opens(SignalForwarder::instance(), &SignalForwarder::OpenVideoMeeting);
    {
        // Clicked after the answer: not handed on.
        ActivityVideoMeetingWidget meeting(MeetingActivity(502));
        // The badge still says the meeting is running, because the answer itself is a success; the
        // address matters only when it is to be opened.
        QTRY_COMPARE(meeting.status_label()->text(), QString::fromUtf8("进行中"));
        meeting.click();
    }
    {
        // Clicked before it: not opened in the browser.
        ActivityVideoMeetingWidget meeting(MeetingActivity(503));
        meeting.click();
        // One request comes from the first card, whose click needed none, and two from this card:
        // one for the status and one for the early click.
        QTRY_COMPARE(JoinRequests(), 3);
        QVERIFY(activitytest::WaitForReplies(&meeting));
    }
    QCOMPARE(opens.size(), 0);
    QVERIFY(opened_.isEmpty());
}

void AttachmentCardTest::ReportStatus_data()
{
    QTest::addColumn<int>("http_status");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("badge");
    QTest::newRow("not begun") << 200 << 0 << QString::fromUtf8("未开始");
    QTest::newRow("live") << 200 << 1 << QString::fromUtf8("直播中");
    QTest::newRow("recorded") << 200 << 2 << QString::fromUtf8("可回放");
    QTest::newRow("unknown status") << 200 << 3 << QString::fromUtf8("加载中");
    // The body says 1, which would mean live, but with a failing HTTP status it must not be used
    // and the loading badge stays.
    QTest::newRow("failed request") << 500 << 1 << QString::fromUtf8("加载中");
}

void AttachmentCardTest::ReportStatus()
{
    QFETCH(int, http_status);
    QFETCH(int, status);
    QFETCH(QString, badge);
    // Scripted before the card is made, so that the card's first request already meets this reply.
    activitytest::Prepare()->SetJsonReply(QStringLiteral("GET"), kReportPath, http_status,
                                          QJsonObject{{QStringLiteral("status"), status}});
    const VLActivity activity = activitytest::FetchActivity(9108);
    ActivityVoiceReportWidget report(activity);
    report.show();
    QTRY_COMPARE(activitytest::Prepare()->Requests(kReportPath).size(), 1);
    // In the last two rows the badge keeps its starting text, so checking it without waiting for
    // the answer would pass too early.
    QVERIFY(activitytest::WaitForReplies(&report));
    QCOMPARE(report.status_label()->text(), badge);
    const vltest::ReceivedRequest request = activitytest::Prepare()->Requests(kReportPath).first();
    // The report is addressed by the id of the survey and not by the id of the activity that
    // carries it.
    QCOMPARE(request.QueryItem(QStringLiteral("activityId")), QString::number(activity.survey.id));
    QCOMPARE(request.QueryItem(QStringLiteral("fileId")), QString::number(activity.survey.file.id));
}

void AttachmentCardTest::ReportPage_data()
{
    QTest::addColumn<int>("activity_id");
    QTest::addColumn<bool>("shared");
    QTest::newRow("posted here") << 9108 << false;
    QTest::newRow("shared into the circle") << 9115 << true;
}

void AttachmentCardTest::ReportPage()
{
    QFETCH(int, activity_id);
    QFETCH(bool, shared);
    const VLActivity activity = activitytest::FetchActivity(activity_id);
    QCOMPARE(activity.type, int(VLActivity::kSurvey));
    FeedWindow feed;
    ActivityItemWidget* card = feed.Add(activity);
    ActivityVoiceReportWidget* report = card->report_widget();
    QVERIFY(report);
    QCOMPARE(report->tag_label()->text(), QString::fromUtf8("报告"));
    QCOMPARE(report->name_label()->text(), activity.survey.file.name);
    // The first page of the document, from the storage.
    const QImage placeholder = QPixmap(kImgArtboard)
                                   .scaled(QSize(320, 240), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                   .toImage();
    // The placeholder above is scaled again in the way the card is expected to do it, so any
    // different image means that the cover has been loaded.
    QTRY_VERIFY_WITH_TIMEOUT(report->cover_label()->pixmap(Qt::ReturnByValue).toImage() != placeholder,
                             20000);

    // The report view opens the page, with the login.
    QSignalSpy open(SignalForwarder::instance(), &SignalForwarder::OpenVoiceReport);
    QTest::mouseClick(report, Qt::LeftButton, Qt::NoModifier, QPoint(160, 120));
    QCOMPARE(opened_.size(), 0);
    QCOMPARE(open.count(), 1);
    QCOMPARE(open.at(0).at(1).value<VLActivity>().id, activity.id);
    const QUrl page(open.at(0).at(0).toString());
    // The page must sit on the configured web root, so host and port are compared with the setting
    // and not with fixed text.
    const QUrl root(ServerSettings::instance().WebRoot());
    QCOMPARE(page.scheme(), QStringLiteral("https"));
    QCOMPARE(page.host(), root.host());
    QCOMPARE(page.port(), root.port());
    QCOMPARE(page.path(), QStringLiteral("/vledu/activityPage"));
    const QUrlQuery query(page);
    QCOMPARE(query.queryItemValue(QStringLiteral("activityId")), QString::number(activity.survey.id));
    QCOMPARE(query.queryItemValue(QStringLiteral("fileId")), QString::number(activity.survey.file.id));
    // The file record travels as JSON in the URL-safe Base64 alphabet, which has no plus sign or
    // slash that a query could misread.
    const QByteArray info = QByteArray::fromBase64(
        query.queryItemValue(QStringLiteral("fileInfo")).toLatin1(), QByteArray::Base64UrlEncoding);
    const QJsonObject file = QJsonDocument::fromJson(info).object();
    QCOMPARE(file.value(QStringLiteral("name")).toString(), activity.survey.file.name);
    QCOMPARE(file.value(QStringLiteral("size")).toInt(), int(activity.survey.file.size));
    QCOMPARE(file.value(QStringLiteral("url")).toString(), activity.survey.file.url);
    QVERIFY(info.contains("\n    \"name\""));  // the indented form
    // Only a shared report names where it was shared. The activity and group ids then come on top
    // of the survey id, which still addresses the report.
    QCOMPARE(query.hasQueryItem(QStringLiteral("fromActivity")), shared);
    if (shared) {
        QCOMPARE(query.queryItemValue(QStringLiteral("fromActivity")), QString::number(activity_id));
        QCOMPARE(query.queryItemValue(QStringLiteral("fromGroup")), QString::number(activity.group));
    }
}

void AttachmentCardTest::CardsLiftUnderThePointer()
{
    ActivityVideoMeetingWidget meeting(activitytest::FetchActivity(9109));
    ActivityVoiceReportWidget report(activitytest::FetchActivity(9108));
    for (ActivityStatusCardWidget* card : {static_cast<ActivityStatusCardWidget*>(&meeting),
                                           static_cast<ActivityStatusCardWidget*>(&report)}) {
        QVERIFY(!card->graphicsEffect());
        // The events are sent by hand, so the result does not depend on where the real pointer is.
        // The effect may exist only between enter and leave.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(card, &enter);
        QVERIFY(card->graphicsEffect());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(card, &leave);
        QVERIFY(!card->graphicsEffect());
    }
    // Both cards end with this function, so replies still on the way are allowed to finish first.
    QVERIFY(activitytest::WaitForReplies(&meeting));
    QVERIFY(activitytest::WaitForReplies(&report));
}
