/*
 * Runs the voice report form through whole reports against the local platform, its classroom
 * server and a real ffmpeg process. Reports begin either from the setting form, where a PDF is
 * turned into uploaded pages and posted, or from a pre-posted report whose slides already lie on
 * disk. Progress is then read from three sides: the form's widgets, the events and slide jumps the
 * platform received, and the state of the FfmpegAccessHelper singleton. That helper, the socket
 * client and the message box and file dialog seams outlive a test, so init and cleanup put them
 * back.
 */
#include "VoiceReportFormTest.h"

#include "ClientPlatform.h"
#include "ReportTestSupport.h"
#include "activities/ContentSettingWidget.h"
#include "common/FfmpegAccessHelper.h"
#include "common/MetaTypes.h"
#include "common/SignalForwarder.h"
#include "media/LiveFullScreenForm.h"
#include "realtime/VLSocketClient.h"
#include "report/LiveAudioPush.h"
#include "report/ReportControlForm.h"
#include "report/ReportDocumentChain.h"
#include "report/ReportSettingForm.h"
#include "report/VoiceReportForm.h"
#include "session/CurrentUserInfo.h"
#include "widgets/FileDialogHelper.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/list/ListForm.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace reporttest;

namespace {

const QString kTicketPath = QStringLiteral("/kqqc-upload-request/");
const QString kPostPath = QStringLiteral("/kqactivity-new-with-survey/");
const QString kSwitchOff = QStringLiteral("/kqsurvey-switch-to-off/9001/");

// Every upload ticket the document chain asks for.
void ScriptTickets(vltest::FakePlatform& platform)
{
    // One scripted reply serves all ticket requests, however many pages the document has.
    platform.SetJsonReply(QStringLiteral("GET"), kTicketPath, 200,
                          QJsonObject{{QStringLiteral("domain"), QStringLiteral("test.example.cn")},
                                      {QStringLiteral("key"), QStringLiteral("report-pages")},
                                      {QStringLiteral("uptoken"), QStringLiteral("opaque-token")}});
}

// Chooses the PDF in the setting form and waits until its pages are made
// and uploaded; false when that took too long.
bool ChooseReadyDocument(ReportSettingForm* setting, const QString& pdf)
{
    // The spy and the dialog's answer are both in place before the click, so neither an early
    // signal nor the file dialog itself can upset the test.
    QSignalSpy ready(setting->chain(), &ReportDocumentChain::DocumentReady);
    FileDialogHelper::SetNextResult(pdf);
    setting->file_button()->click();
    return QTest::qWaitFor([&ready]() { return ready.count() == 1; }, kWaitMs);
}

// The page folder of a pre-posted report, as its manager leaves it: n.png
// for every page, each a page of its own colour.
QString WriteStoredSlides(const QString& checksum, int pages)
{
    const QString folder = ReportDocumentChain::PageFolderOf(checksum);
    QDir().mkpath(folder);
    for (int n = 1; n <= pages; ++n) {
        QImage page(1600, 900, QImage::Format_RGB32);
        // The hue moves 90 degrees per page: pages 1, 2 and 3 get 90, 180 and 270. Page 5 would
        // repeat page 1's colour.
        page.fill(QColor::fromHsv(n * 90 % 360, 200, 220));
        page.save(folder + QStringLiteral("/%1.png").arg(n));
    }
    return folder;
}

// A silent report of three pages. The id 9001 is also the one used by the bullets and the jump
// checks, and the checksum decides which page folder the form looks in.
VLReport PrepostReport(const QString& checksum)
{
    VLReport report;
    report.id = 9001;
    report.survey_id = 90015;
    report.withVoice = false;
    report.status = 1;
    report.pageCount = 3;
    report.text = QStringLiteral("第一季度教研报告");
    report.file.id = 77;
    report.file.checksum = checksum;
    return report;
}

// Hidden views are left out, so a view that is closed but not yet deleted does not count as open.
QList<LiveFullScreenForm*> OpenLiveViews()
{
    QList<LiveFullScreenForm*> views;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* view = qobject_cast<LiveFullScreenForm*>(window); view && view->isVisible())
            views.append(view);
    }
    return views;
}

int FlyingBullets()
{
    int count = 0;
    // The comparison yields 0 or 1 and is added to the count, so a label counts when it has the
    // right name and is visible.
    for (QWidget* window : QApplication::topLevelWidgets())
        count += window->objectName() == QLatin1String("flying_bullet_label_") && window->isVisible();
    return count;
}

// The activityId in the context ties a bullet to a report; the full-screen test varies it to tell
// the running report's bullets from others.
QJsonObject ListenerBullet(qint64 activity, const QString& text)
{
    return QJsonObject{{QStringLiteral("user_id"), 2},
                       {QStringLiteral("alias"), QStringLiteral("李老师")},
                       {QStringLiteral("nickname"), QStringLiteral("李老师")},
                       {QStringLiteral("content"), text},
                       {QStringLiteral("context"), QJsonObject{{QStringLiteral("activityId"), activity}}}};
}

}  // namespace

void VoiceReportFormTest::initTestCase()
{
    // As start-up does: bullets cross from the socket's threads.
    RegisterMetaTypes();
    // Before anything asks Qt for audio devices.
    QVERIFY(pulse_.Start());
    platform_ = vltest::StartClientPlatform();
    QVERIFY(platform_);
    SavePresenter();
}

void VoiceReportFormTest::init()
{
    platform_->Reset();
    MessageBoxForm::ResetSeam();
    FileDialogHelper::Reset();
    // Connecting comes last, after the resets, so that they cannot disturb the new classroom
    // connection.
    QVERIFY(ConnectClassroom(*platform_));
}

void VoiceReportFormTest::cleanup()
{
    VLSocketClient::instance()->Disconnect();
    FfmpegAccessHelper* helper = FfmpegAccessHelper::instance();
    // A failed check leaves its test early, possibly in the middle of a live report. Clearing the
    // singleton here keeps that state from leaking into the next test.
    helper->is_live_ = false;
    helper->report_id_ = 0;
}

void VoiceReportFormTest::SetsUpGoesLiveAndEnds()
{
    const QString pdf = WriteReportPdf(QStringLiteral("三页报告.pdf"), 3);
    ScriptTickets(*platform_);
    // Kept in a local for the whole test, because ffmpeg pushes to this receiver until the report
    // ends.
    const RtmpReceiver receiver = StartRtmpReceiver(*platform_);
    QVERIFY(!receiver.url.isEmpty());
    // The id in this reply becomes the report's id, and the stream address is handed on to ffmpeg
    // as its last argument; both are checked further down.
    platform_->SetJsonReply(
        QStringLiteral("POST"), kPostPath, 201,
        QJsonObject{{QStringLiteral("id"), 9001},
                    {QStringLiteral("audio_stream_address"), receiver.url},
                    {QStringLiteral("survey"),
                     QJsonObject{{QStringLiteral("id"), 90015}, {QStringLiteral("file"), 77}}}});
    VoiceReportForm form;
    form.resize(1600, 900);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.currentWidget(), form.report_setting_container());
    ReportSettingForm* setting = form.report_setting_form();
    QVERIFY(ChooseReadyDocument(setting, pdf));
    QSignalSpy tips(SignalForwarder::instance(), &SignalForwarder::ShowSwitchPageTipForm);
    setting->begin_button()->click();

    // Live: the classroom hears of it, the panel shows page 1 of 3, and the
    // voice goes to the report's push address.
    ReportControlForm* panel = form.report_control_form();
    QTRY_COMPARE_WITH_TIMEOUT(form.currentWidget(), panel, kWaitMs);
    QCOMPARE(tips.count(), 1);
    // The page folder is named after the PDF's MD5, so this shows that the form displays the pages
    // made from the chosen file.
    QCOMPARE(form.ImageDirPath(), ReportDocumentChain::PageFolderOf(Md5Of(pdf)));
    QCOMPARE(panel->page_label()->text(), QStringLiteral("<font color=#216AE9>1</font> / 3"));
    QVERIFY(!panel->slide_label()->pixmap().isNull());
    QTRY_COMPARE_WITH_TIMEOUT(CountEvents(*platform_, eduproto::EVENT_LIVEON), 1, kWaitMs);
    FfmpegAccessHelper* helper = FfmpegAccessHelper::instance();
    QVERIFY(helper->is_live_);
    QCOMPARE(helper->report_id_, qint64(9001));
    QVERIFY(form.live_push().IsLive());
    // The process starts asynchronously; a process id other than 0 tells that it is running.
    QTRY_VERIFY_WITH_TIMEOUT(helper->process_id_ != 0, kWaitMs);
    // Kept in a local because the helper's own pointer is null once the report has ended, while
    // the exit of this process still has to be observed.
    QProcess* ffmpeg = helper->ffmpeg_process_;
    QVERIFY(ffmpeg);
    // To the report's address (what arrives there is the push's own test).
    QCOMPARE(ffmpeg->arguments().last(), receiver.url);

    // The right arrow turns to page 2 for everyone; nothing goes past page 3.
    panel->setFocus();
    QTest::keyClick(panel, Qt::Key_Right);
    // CurrentPage counts from 0, while the label and the slide jumps count from 1: index 1 is page
    // 2.
    QCOMPARE(form.CurrentPage(), 1);
    QCOMPARE(panel->page_label()->text(), QStringLiteral("<font color=#216AE9>2</font> / 3"));
    // Starting from index 1, the first click reaches index 2, the last page, and the second
    // changes nothing. The classroom therefore sees jumps to 2 and 3.
    panel->next_page_button()->click();
    panel->next_page_button()->click();
    QCOMPARE(form.CurrentPage(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(SlideJumps(*platform_), QList<int>({2, 3}), kWaitMs);

    // The presenter ends it: the push stops, the server and the classroom
    // hear of it, and the form is back on its setting page.
    platform_->SetJsonReply(QStringLiteral("PUT"), kSwitchOff, 200, QJsonObject{{"status", 2}});
    // The spy has to be attached before the close click, or a quick exit of ffmpeg could go
    // unnoticed.
    QSignalSpy ffmpeg_finished(ffmpeg, qOverload<int, QProcess::ExitStatus>(&QProcess::finished));
    // Closing asks for confirmation, so the answer is queued before the click.
    MessageBoxForm::SetNextAnswer(1);
    panel->close_live_button()->click();
    // The push counts as stopped as soon as the click returns. The exit of ffmpeg, the form's
    // change of page and the classroom event follow later and are polled.
    QVERIFY(!form.live_push().IsLive());
    QTRY_COMPARE_WITH_TIMEOUT(ffmpeg_finished.count(), 1, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(form.currentWidget(), form.report_setting_container(), kWaitMs);
    QCOMPARE(platform_->Requests(kSwitchOff).size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(CountEvents(*platform_, eduproto::EVENT_LIVEOFF), 1, kWaitMs);
    QVERIFY(!helper->is_live_);
    QCOMPARE(helper->report_id_, qint64(0));
    QCOMPARE(helper->ffmpeg_process_, nullptr);
    QCOMPARE(form.PageCount(), 0);
    // The next page asked on the last page sent no jump.
    QCOMPARE(SlideJumps(*platform_).size(), 2);
}

// The rows vary when the server's answer arrives relative to the question and what the presenter
// chooses. Two rows confirm the cancellation and one declines it, which is the case where the
// report must still begin.
void VoiceReportFormTest::ACancelledPostNeverGoesLive_data()
{
    QTest::addColumn<bool>("answered_while_asked");  // the post's answer arrives while "取消发布？" is open
    QTest::addColumn<int>("answer");
    QTest::newRow("confirmed before the answer") << false << 1;
    QTest::newRow("confirmed while the answer arrives") << true << 1;
    QTest::newRow("declined while the answer arrives") << true << 0;
}

void VoiceReportFormTest::ACancelledPostNeverGoesLive()
{
    QFETCH(bool, answered_while_asked);
    QFETCH(int, answer);
    const QString pdf = WriteReportPdf(QStringLiteral("撤回的报告.pdf"), 1);
    ScriptTickets(*platform_);
    const QJsonObject posted{
        {QStringLiteral("id"), 9001},
        {QStringLiteral("audio_stream_address"), QStringLiteral("rtmp://127.0.0.1:9/live/k")},
        {QStringLiteral("survey"), QJsonObject{{QStringLiteral("id"), 90015}, {QStringLiteral("file"), 77}}}};
    // The delay of 1500 ms leaves room to open the question while the post is still unanswered.
    platform_->SetReply(QStringLiteral("POST"), kPostPath, 201, QJsonDocument(posted).toJson(),
                        {{QStringLiteral("Content-Type"), QStringLiteral("application/json")}}, 1500);
    VoiceReportForm form;
    form.resize(1600, 900);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    ReportSettingForm* setting = form.report_setting_form();
    QVERIFY(ChooseReadyDocument(setting, pdf));

    QSignalSpy begun(SignalForwarder::instance(), &SignalForwarder::ReportBegin);
    QSignalSpy cancelled(setting, &ReportSettingForm::CancelPostReport);
    setting->begin_button()->click();
    // Waiting for the request makes sure the cancellation meets a post already under way, not one
    // still to be sent.
    QTRY_COMPARE_WITH_TIMEOUT(platform_->Requests(kPostPath).size(), 1, kWaitMs);
    // Its answer comes 1.5 s after the post; nothing begins while the
    // question is open.
    AnswerNextOnceQuiet(answer, answered_while_asked, begun);
    // The click returns after the question has been answered, so the box and the cancel signal can
    // be checked directly below.
    setting->findChild<QPushButton*>(QStringLiteral("report_close_button_"))->click();
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).text, QStringLiteral("取消发布？（已编辑的内容将不会保存）"));
    FfmpegAccessHelper* helper = FfmpegAccessHelper::instance();
    if (answer == 0) {
        // Declined: the post goes on, and the report begins.
        QCOMPARE(cancelled.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(begun.count(), 1, kWaitMs);
        QVERIFY(form.IsLive());
        QVERIFY(form.live_push().IsLive());
        // Ends the report that has just begun through signals, not the close button, so no further
        // question needs an answer before the form is destroyed.
        emit SignalForwarder::instance()->ReportLiveRecorderEnd();
        emit SignalForwarder::instance()->ReportEnd();
        return;
    }
    QCOMPARE(cancelled.count(), 1);
    // In the first row the question is settled before the server's answer is due, so the test
    // waits on to see that the late answer starts nothing. In the other row the answer came while
    // the box was open.
    if (!answered_while_asked)
        QVERIFY(StaysQuiet(begun));
    QCOMPARE(begun.count(), 0);
    QVERIFY(!form.IsLive());
    QCOMPARE(form.currentWidget(), form.report_setting_container());
    QVERIFY(!form.live_push().IsLive());
    QVERIFY(!helper->is_live_);
    QCOMPARE(helper->ffmpeg_process_, nullptr);
    // The form takes the next report.
    QVERIFY(!setting->file_process_form());
    QVERIFY(setting->content_setting_widget()->isEnabled());
    // The cancelled document is gone, so there is nothing to begin until another one is chosen.
    QVERIFY(!setting->begin_button()->isEnabled());
}

void VoiceReportFormTest::PrepostReportShowsItsStoredSlides_data()
{
    QTest::addColumn<QString>("checksum");
    QTest::addColumn<bool>("slides");
    QTest::newRow("its document's checksum") << QStringLiteral("0123456789abcdef0123456789abcdef") << true;
    // A checksum from outside that is a path names no folder.
    QTest::newRow("a path for a checksum") << QStringLiteral("../../0123456789abcdef0123456789ab") << false;
}

void VoiceReportFormTest::PrepostReportShowsItsStoredSlides()
{
    QFETCH(QString, checksum);
    QFETCH(bool, slides);
    // Both rows write the same valid folder, so they differ just in the checksum the report
    // carries.
    WriteStoredSlides(QStringLiteral("0123456789abcdef0123456789abcdef"), 3);
    VoiceReportForm form;
    form.resize(1600, 900);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    emit SignalForwarder::instance()->PrepostReportBegin(PrepostReport(checksum), VLFavoGroup());

    ReportControlForm* panel = form.report_control_form();
    // No waiting here: the form switches to the panel within the signal's call.
    QCOMPARE(form.currentWidget(), panel);
    // The count comes from the report's pageCount and not from the files on disk, so it is 3 even
    // in the row that shows no slide.
    QCOMPARE(form.PageCount(), 3);
    QCOMPARE(panel->page_label()->text(), QStringLiteral("<font color=#216AE9>1</font> / 3"));
    QCOMPARE(!panel->slide_label()->pixmap().isNull(), slides);
    // A document without a ticket is "/" in the context.
    QCOMPARE(panel->context().file().url(), std::string("/"));
    QCOMPARE(panel->context().activityid(), 9001);
    QCOMPARE(panel->context().activityauthor().nickname(), std::string("王老师"));
    // Without voice no ffmpeg runs, yet the report is recorded as live.
    QVERIFY(!form.live_push().IsLive());
    QCOMPARE(FfmpegAccessHelper::instance()->ffmpeg_process_, nullptr);
    QVERIFY(FfmpegAccessHelper::instance()->is_live_);
    QCOMPARE(FfmpegAccessHelper::instance()->report_id_, qint64(9001));

    // Page 0 has no previous page; every turn sends one jump, 1-based.
    form.ShowPreviousPage();
    // From index 0 this goes to 1 and sends 2. ShowPage(1) then sends 2 again although the page is
    // unchanged, the next turn reaches index 2 and sends 3, and the last one stops at the end. The
    // result is 2, 2, 3.
    form.ShowNextPage();
    form.ShowPage(1);
    form.ShowNextPage();
    form.ShowNextPage();
    QCOMPARE(form.CurrentPage(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(SlideJumps(*platform_), QList<int>({2, 2, 3}), kWaitMs);
    QCOMPARE(CountEvents(*platform_, eduproto::EVENT_LIVEON), 1);

    emit SignalForwarder::instance()->ReportEnd();
    QCOMPARE(form.currentWidget(), form.report_setting_container());
    QVERIFY(!FfmpegAccessHelper::instance()->is_live_);
    QCOMPARE(FfmpegAccessHelper::instance()->report_id_, qint64(0));
}

void VoiceReportFormTest::FullScreenViewIsOneAndFliesTheReportsBullets()
{
    // A checksum other than the one in the stored slides test, so the two tests do not share a
    // page folder.
    WriteStoredSlides(QStringLiteral("fedcba9876543210fedcba9876543210"), 3);
    VoiceReportForm form;
    form.resize(1600, 900);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    emit SignalForwarder::instance()->PrepostReportBegin(
        PrepostReport(QStringLiteral("fedcba9876543210fedcba9876543210")), VLFavoGroup());
    // One screen: no mirror.
    QVERIFY(form.extend_report_forms().isEmpty());

    // F5 on the panel, then the button: still one view.
    ReportControlForm* panel = form.report_control_form();
    panel->setFocus();
    QTest::keyClick(panel, Qt::Key_F5);
    panel->full_screen_button()->click();
    QTRY_COMPARE(OpenLiveViews().size(), 1);
    LiveFullScreenForm* view = form.live_full_screen_form();
    QVERIFY(view);
    QVERIFY(QTest::qWaitForWindowExposed(view));

    // Bullets of the running report fly over it; others do not.
    platform_->Control(QStringLiteral("POST"), QStringLiteral("/edu/bullets"),
                       ListenerBullet(1234, QStringLiteral("李老师：别的报告")));
    platform_->Control(QStringLiteral("POST"), QStringLiteral("/edu/bullets"),
                       ListenerBullet(9001, QStringLiteral("李老师：老师好")));
    // The other report's bullet was posted first, so a list holding one entry shows that it was
    // dropped from the panel too, not just from the view.
    QTRY_COMPARE_WITH_TIMEOUT(panel->bullet_list()->item_widget_list_.size(), 1, kWaitMs);
    QTRY_COMPARE(FlyingBullets(), 1);
    // With the switch off, none flies.
    form.SetShowingBullets(false);
    platform_->Control(QStringLiteral("POST"), QStringLiteral("/edu/bullets"),
                       ListenerBullet(9001, QStringLiteral("李老师：第二条")));
    QTRY_COMPARE_WITH_TIMEOUT(panel->bullet_list()->item_widget_list_.size(), 2, kWaitMs);
    // The first bullet is still in the air, so the count stays at 1; a second label would make it
    // 2.
    QCOMPARE(FlyingBullets(), 1);

    // Escape closes the view; later pages reach only the panel.
    QTest::keyClick(view, Qt::Key_Right);
    // A key pressed in the view turns the form's page, so view and panel share one current page.
    QCOMPARE(form.CurrentPage(), 1);
    QTest::keyClick(view, Qt::Key_Escape);
    QTRY_VERIFY(OpenLiveViews().isEmpty());
    // The form must let go of the closed view, since the page turn below would otherwise still
    // address it.
    QCOMPARE(form.live_full_screen_form(), nullptr);
    form.ShowNextPage();
    QCOMPARE(form.CurrentPage(), 2);

    emit SignalForwarder::instance()->ReportEnd();
    QCOMPARE(form.currentWidget(), form.report_setting_container());
}
