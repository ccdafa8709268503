/*
 * Drives a ReportControlForm against a fake platform and compares what the panel shows, what
 * reached the server over HTTP or the classroom socket, and which signals left through the shared
 * SignalForwarder. The platform is started once; before each test its records and the message box
 * seam are cleared and the socket is connected, and afterwards the socket is closed. StartPanel
 * gives the panel a fixed running report and starts its timers. Answers for message boxes have to
 * be queued before the click that opens the box, because the lines after the click already read
 * the recorded box.
 */
#include "ReportControlFormTest.h"

#include "ClientPlatform.h"
#include "ReportTestSupport.h"
#include "common/SignalForwarder.h"
#include "realtime/VLSocketClient.h"
#include "report/ReportContext.h"
#include "report/ReportControlForm.h"
#include "session/CurrentUserInfo.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/list/ListForm.h"
#include "widgets/list/ListFormItemWidget.h"

#include <QLabel>

#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "veloraedu.pb.h"

using namespace reporttest;

namespace {

// The switch-off endpoint takes the report's own id.
const QString kSwitchOff = QStringLiteral("/kqsurvey-switch-to-off/9001/");

// The three ids differ so that a mix-up shows: the switch-off path and the comments carry 9001,
// while the audience query carries survey 90015 and file 77.
VLReport RunningReport()
{
    VLReport report;
    report.id = 9001;
    report.survey_id = 90015;
    report.file.id = 77;
    report.text = QStringLiteral("第一季度教研报告");
    return report;
}

// The report is set before the timers start, because the periodic audience query names that
// report's survey and file. The context is built from the current user, so initTestCase has to
// have run SavePresenter first.
void StartPanel(ReportControlForm* panel)
{
    VLUserInfo presenter = GetCurrentUserInfo();
    panel->SetReport(RunningReport(), VLFavoGroup(), BuildReportContext(RunningReport(), presenter));
    panel->StartLiveTimers();
}

}  // namespace

// If a check fails here, Qt Test runs none of the test functions, so they can use platform_
// without testing it for null.
void ReportControlFormTest::initTestCase()
{
    platform_ = vltest::StartClientPlatform();
    QVERIFY(platform_);
    SavePresenter();
}

// Runs before each data row too, not just once per function. Without the reset, a 500 reply set by
// one row would still answer the next, and old requests would upset the counts.
void ReportControlFormTest::init()
{
    platform_->Reset();
    MessageBoxForm::ResetSeam();
    QVERIFY(ConnectClassroom(*platform_));
}

// The socket client is a shared instance that outlives each test's panel, so the connection is
// closed here, also after a failed test.
void ReportControlFormTest::cleanup()
{
    VLSocketClient::instance()->Disconnect();
}

// The count is planted on the platform before the panel exists, so the first answer is already 5.
// The label starts at 0, which means 5 can only have come through the query and its answer.
void ReportControlFormTest::AsksForTheAudienceAndShowsIt()
{
    platform_->Control(QStringLiteral("POST"), QStringLiteral("/edu/audience"), QJsonObject{{"count", 5}});
    ReportControlForm panel;
    // Attached before the timers start, so entry 0 is the first change the panel reports.
    QSignalSpy full_screen_count(&panel, &ReportControlForm::FullScreenUserCountChange);
    QCOMPARE(panel.user_count_label()->text(), QStringLiteral("在线人数：0"));
    // The timers start only once the panel shows the connection, so that the first query has a
    // socket to go out on.
    QTRY_COMPARE_WITH_TIMEOUT(panel.comment_server_label()->text(), QStringLiteral("评论服务器已连接"),
                              kWaitMs);
    StartPanel(&panel);
    QTRY_COMPARE_WITH_TIMEOUT(panel.user_count_label()->text(), QStringLiteral("在线人数：5"), kWaitMs);
    QCOMPARE(full_screen_count.at(0).at(0).toInt(), 5);
    // One query in every 3 seconds, for the survey and the document.
    const QList<eduproto::VLEDUMSG> queries = EduEnvelopes(*platform_);
    QVERIFY(!queries.isEmpty());
    // The query's parameters are a JSON text inside the protobuf message, hence the second parse.
    const eduproto::MsgSysQuery& query = queries.first().msgcontent(0).msgsys(0).query();
    const QJsonObject params = QJsonDocument::fromJson(QByteArray::fromStdString(query.params())).object();
    QCOMPARE(params.value(QStringLiteral("activityId")).toInt(), 90015);
    QCOMPARE(params.value(QStringLiteral("fileId")).toInt(), 77);
    // Checks the period from both sides: with a query at 0 s and the label seen at 0.1 s, nothing
    // may follow until 2.1 s, and the next, due at 3 s, falls well inside the 3 further seconds
    // allowed.
    const int before = EduEnvelopes(*platform_).size();
    QVERIFY(!QTest::qWaitFor([&]() { return EduEnvelopes(*platform_).size() > before; }, 2000));
    QTRY_COMPARE_WITH_TIMEOUT(EduEnvelopes(*platform_).size(), before + 1, 3000);
    // An answer for another document changes nothing.
    panel.OnUpdateUserCount(9, 90015, 78);
    // Only the file id differed, 78 instead of 77, so the matching survey id alone was not enough
    // to turn 5 into 9.
    QCOMPARE(panel.user_count(), 5);
    QCOMPARE(panel.clock_label()->text().isEmpty(), false);
}

// A comment_status of 0 marks a row that must be stopped before a request is made, and an empty
// toast marks the row that succeeds. 801 characters is one more than the limit named in the toast.
void ReportControlFormTest::SendsBulletsAsCommentThenOnTheClassroom_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("comment_status");
    QTest::addColumn<QString>("toast");
    QTest::newRow("sent") << QStringLiteral("  大家好 ") << 201 << QString();
    QTest::newRow("blank") << QStringLiteral("   ") << 0 << QStringLiteral("不能发送空评论");
    QTest::newRow("801 characters") << QString(801, QChar(0x597D)) << 0
                                    << QStringLiteral("评论字数不能超过800字");
    QTest::newRow("the comment fails") << QStringLiteral("大家好") << 500 << QStringLiteral("发送弹幕失败");
}

// Follows one bullet through its two steps: the comment is posted over HTTP, and only when the
// server accepts it does the bullet go out on the classroom socket. Refused text stops before the
// first step, a failed comment before the second.
void ReportControlFormTest::SendsBulletsAsCommentThenOnTheClassroom()
{
    QFETCH(QString, typed);
    QFETCH(int, comment_status);
    QFETCH(QString, toast);
    if (comment_status)
        platform_->SetJsonReply(QStringLiteral("POST"), QStringLiteral("/kqactivity-comment/"),
                                comment_status, QJsonObject{{QStringLiteral("id"), 1}});
    ReportControlForm panel;
    StartPanel(&panel);
    QVERIFY(!panel.send_button()->isEnabled());
    panel.bullet_input()->setText(typed);
    // Blanks alone enable the button as well, so the check for an empty comment happens on the
    // click.
    QVERIFY(panel.send_button()->isEnabled());
    if (!toast.isEmpty())
        MessageBoxForm::SetNextAnswer(1);
    panel.send_button()->click();
    const QString trimmed = typed.trimmed();
    if (comment_status == 0) {
        QCOMPARE(MessageBoxForm::ShownBoxes().at(0).text, toast);
        QVERIFY(platform_->Requests(QStringLiteral("/kqactivity-comment/")).isEmpty());
        return;
    }
    // Can be checked straight after the click, because the reply is handled only when the event
    // loop runs again. The lock keeps a second click from sending the same text twice.
    QVERIFY(panel.bullet_input()->isReadOnly());
    QVERIFY(!panel.send_button()->isEnabled());
    // The input unlocks once the reply has been handled, so the request read next is certain to
    // have arrived.
    QTRY_VERIFY_WITH_TIMEOUT(!panel.bullet_input()->isReadOnly(), kWaitMs);
    const QJsonObject comment =
        QJsonDocument::fromJson(platform_->Requests(QStringLiteral("/kqactivity-comment/")).at(0).body)
            .object();
    QCOMPARE(comment.value(QStringLiteral("activity")).toInt(), 9001);
    QCOMPARE(comment.value(QStringLiteral("comment")).toString(), trimmed);
    // Built from the untrimmed text: for the first row the comment holds "大家好", while the bullet
    // keeps the two blanks before it and the one after.
    const std::string bullet = QString(QStringLiteral("王老师：") + typed).toStdString();
    if (comment_status >= 400) {
        QCOMPARE(MessageBoxForm::ShownBoxes().at(0).text, toast);
        // The text stays in the input after a failure, so the presenter can send it again without
        // retyping.
        QCOMPARE(panel.bullet_input()->text(), typed);
        QVERIFY(panel.send_button()->isEnabled());
        QVERIFY(!QTest::qWaitFor([&]() { return HasBullet(*platform_, bullet); }, 1000));
        return;
    }
    // The classroom bullet carries the text as typed.
    QTRY_VERIFY_WITH_TIMEOUT(HasBullet(*platform_, bullet), kWaitMs);
    QVERIFY(panel.bullet_input()->text().isEmpty());
    QVERIFY(!panel.send_button()->isEnabled());
}

// The socket client reports both bullets and the panel drops the foreign one, so the spy counts 2
// while the list holds 1.
void ReportControlFormTest::ListsOnlyTheRunningReportsBullets()
{
    ReportControlForm panel;
    StartPanel(&panel);
    panel.resize(1600, 900);
    panel.show();
    const QJsonObject ours{{QStringLiteral("user_id"), 2},
                           {QStringLiteral("alias"), QStringLiteral("李老师")},
                           {QStringLiteral("nickname"), QStringLiteral("李老师")},
                           {QStringLiteral("content"), QStringLiteral("李老师：<b>老师好</b>")},
                           {QStringLiteral("font_size"), 2},
                           {QStringLiteral("context"), QJsonObject{{QStringLiteral("activityId"), 9001}}}};
    // A copy that differs only in activityId, so nothing else can be the reason it is left out.
    QJsonObject other = ours;
    other.insert(QStringLiteral("context"), QJsonObject{{QStringLiteral("activityId"), 1234}});
    QSignalSpy received(VLSocketClient::instance(), &VLSocketClient::ReceiveBullet);
    // The foreign bullet goes first. Once ours is listed, the other has already been handled, so a
    // list of one means it was dropped and is not merely late.
    platform_->Control(QStringLiteral("POST"), QStringLiteral("/edu/bullets"), other);
    platform_->Control(QStringLiteral("POST"), QStringLiteral("/edu/bullets"), ours);
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 2, kWaitMs);
    QTRY_COMPARE(panel.bullet_list()->item_widget_list_.size(), 1);
    // Entry 1 is our own bullet, sent second. On the way in, size 2 became 36 and the leading
    // "李老师：" was cut from the content.
    const VLBullet bullet = received.at(1).at(0).value<VLBullet>();
    QCOMPARE(bullet.font_size, 36);
    QCOMPARE(bullet.content, QStringLiteral("<b>老师好</b>"));
    auto* text = panel.bullet_list()->item_widget_list_.at(0)->findChild<QLabel*>(
        QStringLiteral("bullet_text_label_"));
    QVERIFY(text);
    // With plain text the tags show as typed; QLabel's automatic format would turn them into bold
    // type.
    QCOMPARE(text->textFormat(), Qt::PlainText);
    QCOMPARE(text->text(), QStringLiteral("<b>老师好</b>"));
}

void ReportControlFormTest::EndsTheLiveReport_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("the server agrees") << 200;
    QTest::newRow("the server refuses") << 500;
}

// Declines the question first and then confirms it. Confirming ends the recorder at once, but the
// report itself ends only when the server has agreed; if it refuses, the panel stays live.
void ReportControlFormTest::EndsTheLiveReport()
{
    QFETCH(int, status);
    platform_->SetJsonReply(QStringLiteral("PUT"), kSwitchOff, status, QJsonObject{{"status", 2}});
    ReportControlForm panel;
    StartPanel(&panel);
    // Puts one bullet in the list, so that finding the list empty at the end proves it was
    // cleared.
    panel.OnReceiveBullet([] {
        VLBullet bullet;
        bullet.activity_id = 9001;
        bullet.content = QStringLiteral("好");
        bullet.time = QDateTime::currentDateTimeUtc();
        return bullet;
    }());
    QSignalSpy recorder_end(SignalForwarder::instance(), &SignalForwarder::ReportLiveRecorderEnd);
    QSignalSpy report_end(SignalForwarder::instance(), &SignalForwarder::ReportEnd);
    MessageBoxForm::SetNextAnswer(0);
    panel.close_live_button()->click();
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).text, QStringLiteral("确定结束直播？"));
    QCOMPARE(recorder_end.count(), 0);
    // The first answer confirms the question. A refusing server brings up one more box, which
    // needs an answer of its own.
    MessageBoxForm::SetNextAnswer(1);
    if (status != 200)
        MessageBoxForm::SetNextAnswer(1);
    panel.close_live_button()->click();
    // Read without waiting: the recorder's end does not depend on the server's reply.
    QCOMPARE(recorder_end.count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(platform_->Requests(kSwitchOff).size(), 1, kWaitMs);
    QCOMPARE(platform_->Requests(kSwitchOff).at(0).body, QByteArray("{\"status\":2}"));
    if (status != 200) {
        // The three boxes are the declined question, the confirmed question and the failure text,
        // which is therefore at index 2.
        QTRY_COMPARE_WITH_TIMEOUT(MessageBoxForm::ShownBoxes().size(), 3, kWaitMs);
        QCOMPARE(MessageBoxForm::ShownBoxes().at(2).text, QStringLiteral("结束直播失败，请检查网络后重试！"));
        QVERIFY(panel.IsLive());
        QCOMPARE(report_end.count(), 0);
        QCOMPARE(CountEvents(*platform_, eduproto::EVENT_LIVEOFF), 0);
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(report_end.count(), 1, kWaitMs);
    QVERIFY(!panel.IsLive());
    QCOMPARE(panel.user_count_label()->text(), QStringLiteral("在线人数：0"));
    QCOMPARE(panel.clock_label()->text(), QStringLiteral("00:00:00"));
    QVERIFY(panel.bullet_list()->item_widget_list_.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(CountEvents(*platform_, eduproto::EVENT_LIVEOFF), 1, kWaitMs);
}

void ReportControlFormTest::AReportIsEndedOnce_data()
{
    QTest::addColumn<bool>("while_asked");  // ended elsewhere while "确定结束直播？" is open, or asked twice
    QTest::newRow("ended while the presenter is asked") << true;
    QTest::newRow("two ends under way") << false;
}

// Ends can overlap in two ways, and in both ReportEnd and the live-off event must come exactly
// once. The number of switch-off requests may differ: one if the report was over before the
// presenter answered, two if both ends started before a reply.
void ReportControlFormTest::AReportIsEndedOnce()
{
    QFETCH(bool, while_asked);
    platform_->SetReply(QStringLiteral("PUT"), kSwitchOff, 200, QByteArray("{\"status\":2}"),
                        {{QStringLiteral("Content-Type"), QStringLiteral("application/json")}}, 500);
    ReportControlForm panel;
    StartPanel(&panel);
    QSignalSpy recorder_end(SignalForwarder::instance(), &SignalForwarder::ReportLiveRecorderEnd);
    QSignalSpy report_end(SignalForwarder::instance(), &SignalForwarder::ReportEnd);
    if (while_asked) {
        // The main window's exit ends the report meanwhile.
        MessageBoxForm::SetNextAnswer(1, [&]() {
            // Runs while the question is open and spins the event loop until the report is over,
            // so the answer 1 comes too late. A failed check in here leaves only the lambda; the
            // same comparison after the branch catches it.
            panel.EndReportLive();
            QTRY_COMPARE_WITH_TIMEOUT(report_end.count(), 1, kWaitMs);
        });
        panel.close_live_button()->click();
        // The late confirmation does nothing, and EndReportLive does not send the recorder's
        // signal itself.
        QCOMPARE(recorder_end.count(), 0);
    } else {
        panel.EndReportLive();
        panel.EndReportLive();
        QTRY_COMPARE_WITH_TIMEOUT(platform_->Requests(kSwitchOff).size(), 2, kWaitMs);
    }
    QTRY_COMPARE_WITH_TIMEOUT(report_end.count(), 1, kWaitMs);
    // Gives a second ReportEnd two seconds to turn up; the wait returns early, and the test fails,
    // if it does.
    QVERIFY(!QTest::qWaitFor([&]() { return report_end.count() > 1; }, 2000));
    QCOMPARE(platform_->Requests(kSwitchOff).size(), while_asked ? 1 : 2);
    QCOMPARE(CountEvents(*platform_, eduproto::EVENT_LIVEOFF), 1);
}

void ReportControlFormTest::TheClockShowsTheWholeTime()
{
    ReportControlForm panel;
    panel.resize(1600, 860);
    panel.show();
    // Before the window is exposed the layout may not have run, and the label's width would mean
    // nothing.
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QLabel* clock = panel.clock_label();
    // 92 pixels at the least, and as wide as the time it shows.
    QVERIFY(clock->width() >= 92);
    StartPanel(&panel);
    QTRY_COMPARE_WITH_TIMEOUT(clock->text(), QStringLiteral("00:00:01"), kWaitMs);
    // Compares with contentsRect because the frame and margins take space from the text. The check
    // is retried, since the layout follows a text change only in the event loop.
    QTRY_VERIFY(clock->contentsRect().width() >= clock->fontMetrics().horizontalAdvance(clock->text()));
    QVERIFY(clock->width() >= 92);
}
