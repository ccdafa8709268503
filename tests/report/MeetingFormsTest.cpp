/*
 * Exercises the form for posting a video meeting, alone and inside the overlay, against a local
 * platform that records requests and can refuse, hold or delay its answers. The begin button sends
 * the post; success emits MeetingBegin through the shared SignalForwarder and empties the form,
 * while a refusal shows a box and keeps the input. One login serves the whole class, and init
 * clears boxes, replies and requests, since the tests count them and index them from 0. The answer
 * to a message box has to be queued before the action that opens it.
 */
#include "MeetingFormsTest.h"

#include "MeetingsTestSupport.h"
#include "activities/ContentSettingWidget.h"
#include "common/SignalForwarder.h"
#include "mainwindow/MainFormStressForm.h"
#include "network/NetworkManager.h"
#include "report/meeting/MeetingSettingForm.h"
#include "report/meeting/VideoMeetingForm.h"
#include "session/CurrentUserInfo.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/web/PlatformWebView.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

using namespace meetingstest;

namespace {

const QString kPostPath = QStringLiteral("/kqactivity-new-with-meeting/");

VLFavo FavoOf(const VLFavoGroup& circle)
{
    VLFavo favo;
    favo.type = QStringLiteral("group");
    favo.entity = circle;
    return favo;
}

// Waits in the event loop for the reply and returns its JSON object. A finished reply would not
// signal again, so the wait is skipped for it. deleteLater takes effect only back in the event
// loop, which keeps readAll valid after it. A body that holds no JSON object gives an empty one,
// on which the callers' comparisons fail.
QJsonObject Await(QNetworkReply* reply)
{
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished())
        finished.wait(kWaitMs);
    reply->deleteLater();
    return QJsonDocument::fromJson(reply->readAll()).object();
}

// Pairs are separated by a semicolon and a space, hence the trim. From "a=1; sessionid=xyz" the
// second pair gives mid(9 + 1), "xyz". Comparing with the = included keeps a longer name such as
// sessionid2 from matching. A missing cookie gives an empty string.
QString CookieValue(const QString& header, const QString& name)
{
    for (const QString& pair : header.split(QLatin1Char(';'))) {
        if (pair.trimmed().startsWith(name + QLatin1Char('=')))
            return pair.trimmed().mid(name.size() + 1);
    }
    return QString();
}

}  // namespace

void MeetingFormsTest::initTestCase()
{
    platform_ = StartDemoAndLogIn();
    QVERIFY(platform_);
}

// Also runs before each data row, so a reply set for one status cannot answer the next row's post.
void MeetingFormsTest::init()
{
    MessageBoxForm::ResetSeam();
    platform_->ClearReplies();
    platform_->ClearRequests();
}

// Follows one meeting from the overlay's button to its room. The overlay is told the current
// circle before the page opens, and the post must carry that circle's id. Later the test fetches
// the feed itself and emits OpenVideoMeeting with the join result, so no feed widget takes part.
void MeetingFormsTest::PostsTheMeetingAndItIsJoinedWithTheSession()
{
    MainFormStressForm overlay(nullptr);
    overlay.OnCurrentGroupInfoUpdated(FavoOf(DemoCircle()), VLFavoGroupDetail());
    overlay.OnPostMeetingPushButtonClicked();
    QVERIFY(overlay.isVisible());
    QCOMPARE(overlay.currentWidget(), overlay.video_meeting_form());
    MeetingSettingForm* form = overlay.video_meeting_form()->meeting_setting_form();
    QCOMPARE(form->title_label()->text(), QStringLiteral("视频会议"));

    QTest::keyClicks(form->name_edit(), QStringLiteral("weekly"));
    form->content_setting_widget()->text_edit()->setPlainText(
        QStringLiteral("本周教研例会，讨论期末复习安排"));
    // Only ids are given, without member details; they alone make up the at_list of the post.
    form->SetAtMemberInfoList({}, {1002, 1003}, false);
    QSignalSpy begun(SignalForwarder::instance(), &SignalForwarder::MeetingBegin);
    QSignalSpy ended(SignalForwarder::instance(), &SignalForwarder::MeetingEnd);
    QSignalSpy refreshed(SignalForwarder::instance(), &SignalForwarder::RefreshGroupContentDisplay);
    form->begin_button()->click();
    // Disabled within the click itself, before an answer can arrive, so that a second click cannot
    // post again.
    QVERIFY(!form->begin_button()->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(begun.count(), 1, kWaitMs);
    // Not waited for: MeetingEnd and the feed refresh must have come by the time MeetingBegin is
    // seen. MeetingEnd thus accompanies a successful post, well before the meeting is joined.
    QCOMPARE(ended.count(), 1);
    QCOMPARE(refreshed.count(), 1);
    QVERIFY(!overlay.isVisible());
    QVERIFY(overlay.PageStack().isEmpty());

    const QList<vltest::ReceivedRequest> posts = platform_->Requests(kPostPath);
    QCOMPARE(posts.size(), 1);
    // Comparing whole objects also fails on a surplus key, not just on a wrong value.
    QCOMPARE(QJsonDocument::fromJson(posts.at(0).body).object(),
             QJsonObject({{"group", DemoCircle().id},
                          {"words", QStringLiteral("本周教研例会，讨论期末复习安排")},
                          {"meeting_name", QStringLiteral("weekly")},
                          {"at_all", false},
                          {"at_list", QJsonArray{1002, 1003}}}));
    const VLMeeting meeting = begun.at(0).at(0).value<VLMeeting>();
    QCOMPARE(meeting.name, QStringLiteral("weekly"));
    QCOMPARE(begun.at(0).at(1).value<VLFavoGroup>().id, DemoCircle().id);
    // The form is empty for the next meeting.
    QVERIFY(form->name_edit()->text().isEmpty());
    QVERIFY(form->content_setting_widget()->text_edit()->toPlainText().isEmpty());
    QVERIFY(form->meeting().at_list.isEmpty());
    QVERIFY(!form->begin_button()->isEnabled());

    // The feed shows the meeting, whose room is joined in the web page with
    // the session.
    const QJsonObject feed = Await(NetworkManager::instance()->GetActivityList(DemoCircle().id, 1));
    // The new meeting has to be the first entry of page 1; an empty feed gives an empty object
    // here and fails at the type.
    const QJsonObject posted = feed.value(QStringLiteral("results")).toArray().at(0).toObject();
    QCOMPARE(posted.value(QStringLiteral("type")).toString(), QStringLiteral("meeting"));
    const QJsonObject join = Await(NetworkManager::instance()->GetMeetingJoinInfo(
        posted.value(QStringLiteral("id")).toInt(), DemoCircle().id));
    QCOMPARE(join.value(QStringLiteral("code")).toString(), QStringLiteral("success"));
    emit SignalForwarder::instance()->OpenVideoMeeting(join.value(QStringLiteral("result")).toString(),
                                                       VLActivity(posted));
    QVERIFY(overlay.isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(platform_->Requests(QStringLiteral("/meeting/room.html")).size(), 1, kWaitMs);
    const QString cookies = platform_->Requests(QStringLiteral("/meeting/room.html"))
                                .at(0)
                                .headers.value(QStringLiteral("cookie"));
    QCOMPARE(CookieValue(cookies, QStringLiteral("sessionid")), GetCurrentUserInfo().sessionid);
    // Needed beside the comparison above: a missing cookie and an empty session id would compare
    // equal.
    QVERIFY(!GetCurrentUserInfo().sessionid.isEmpty());
    emit SignalForwarder::instance()->QuitWebBrowserMode();
    QVERIFY(!overlay.isVisible());
    // Home leaves the meeting: its page is unloaded.
    QTRY_COMPARE_WITH_TIMEOUT(overlay.web_view()->Url(), QUrl(QStringLiteral("about:blank")), kWaitMs);
}

// The circle gets an id and a name but no organisation, and the page must not open for it. The box
// is compared without waiting, so it has to be shown within the handler of the button.
void MeetingFormsTest::ACircleOfNoOrganisationGetsNoMeeting()
{
    MainFormStressForm overlay(nullptr);
    VLFavoGroup hiking;
    hiking.id = 321;
    hiking.name = QStringLiteral("周末徒步");
    overlay.OnCurrentGroupInfoUpdated(FavoOf(hiking), VLFavoGroupDetail());
    MessageBoxForm::SetNextAnswer(1);
    overlay.OnPostMeetingPushButtonClicked();
    QCOMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).type, 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).text, QStringLiteral("当前不支持在非机构圈发布视频会议"));
    QVERIFY(!overlay.isVisible());
    QVERIFY(overlay.PageStack().isEmpty());
}

void MeetingFormsTest::ARefusedPostKeepsWhatWasWritten_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("toast");
    QTest::newRow("forbidden") << 403 << QStringLiteral("没有在该圈发布视频会议的权限");
    QTest::newRow("not logged in") << 401 << QStringLiteral("没有在该圈发布视频会议的权限");
    QTest::newRow("server error") << 500 << QStringLiteral("发布失败，请检查网络后重试");
}

// The click disables the begin button and the handled refusal enables it again, so its state tells
// when to go on. The toast must exist by then, as it is compared without waiting. MeetingBegin
// must stay away, and name, description and mentions have to survive for another try.
void MeetingFormsTest::ARefusedPostKeepsWhatWasWritten()
{
    QFETCH(int, status);
    QFETCH(QString, toast);
    platform_->SetJsonReply(QStringLiteral("POST"), kPostPath, status, QJsonObject{{"detail", "refused"}});
    MeetingSettingForm form;
    form.SetCurrentGroup(DemoCircle());
    form.show();
    QTest::keyClicks(form.name_edit(), QStringLiteral("review"));
    form.content_setting_widget()->text_edit()->setPlainText(QStringLiteral("复盘"));
    form.SetAtMemberInfoList({}, {}, true);
    QSignalSpy begun(SignalForwarder::instance(), &SignalForwarder::MeetingBegin);
    MessageBoxForm::SetNextAnswer(1);
    form.begin_button()->click();
    QTRY_VERIFY_WITH_TIMEOUT(form.begin_button()->isEnabled(), kWaitMs);
    QCOMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).text, toast);
    QCOMPARE(begun.count(), 0);
    QCOMPARE(form.name_edit()->text(), QStringLiteral("review"));
    QVERIFY(form.name_edit()->isEnabled());
    QCOMPARE(form.content_setting_widget()->text_edit()->toPlainText(), QStringLiteral("复盘"));
    QVERIFY(form.meeting().at_all);
    // Mentioning everybody sends no list.
    const QJsonObject body = QJsonDocument::fromJson(platform_->Requests(kPostPath).at(0).body).object();
    QVERIFY(body.value(QStringLiteral("at_all")).toBool());
    QVERIFY(!body.contains(QStringLiteral("at_list")));
}

// What counts is an empty name, not a blank one: three spaces enable the button. Of the 17 letters
// typed the first 14 stay, up to n. A change of circle leaves the title as it is.
void MeetingFormsTest::TheNameDecidesTheBeginButton()
{
    MeetingSettingForm form;
    form.show();
    QVERIFY(!form.begin_button()->isEnabled());
    QTest::keyClicks(form.name_edit(), QStringLiteral("   "));
    QVERIFY(form.begin_button()->isEnabled());
    form.name_edit()->clear();
    QVERIFY(!form.begin_button()->isEnabled());
    QTest::keyClicks(form.name_edit(), QStringLiteral("abcdefghijklmnopq"));
    QCOMPARE(form.name_edit()->text(), QStringLiteral("abcdefghijklmn"));
    VLFavoGroup other;
    other.name = QStringLiteral("家校沟通");
    form.SetCurrentGroup(other);
    QCOMPARE(form.title_label()->text(), QStringLiteral("视频会议"));
}

void MeetingFormsTest::ThePostLocksWhatItSends()
{
    // The platform keeps this reply back until ReleaseHeldReplies, so the form can be examined
    // while its post is under way, without depending on timing.
    platform_->SetHeldReply(QStringLiteral("POST"), kPostPath, 201,
                            QJsonObject{{QStringLiteral("id"), 9401}});
    MeetingSettingForm form;
    form.SetCurrentGroup(DemoCircle());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::keyClicks(form.name_edit(), QStringLiteral("weekly"));
    QSignalSpy begun(SignalForwarder::instance(), &SignalForwarder::MeetingBegin);
    form.begin_button()->click();
    // The request has to reach the platform before the release further down, or there would be no
    // held reply to let go.
    QTRY_COMPARE_WITH_TIMEOUT(platform_->Requests(kPostPath).size(), 1, kWaitMs);

    // Typing into the name would enable the button again for a second post.
    QTest::keyClicks(form.name_edit(), QStringLiteral("x"));
    QCOMPARE(form.name_edit()->text(), QStringLiteral("weekly"));
    QVERIFY(!form.begin_button()->isEnabled());
    QVERIFY(!form.content_setting_widget()->text_edit()->isEnabled());
    QVERIFY(!form.content_setting_widget()->isEnabled());

    QCOMPARE(platform_->ReleaseHeldReplies(QStringLiteral("POST"), kPostPath), 1);
    QTRY_COMPARE_WITH_TIMEOUT(begun.count(), 1, kWaitMs);
    // Still one request after the answer: the key typed during the lock led to no second post.
    QCOMPARE(platform_->Requests(kPostPath).size(), 1);
    QCOMPARE(begun.at(0).at(0).value<VLMeeting>().name, QStringLiteral("weekly"));
    // Emptied for the next meeting, and open to it.
    QVERIFY(form.name_edit()->text().isEmpty());
    QVERIFY(form.name_edit()->isEnabled());
    QVERIFY(form.content_setting_widget()->text_edit()->isEnabled());
}

void MeetingFormsTest::CancellingAsksOnlyWhenSomethingWasChosen_data()
{
    QTest::addColumn<QString>("entered");
    QTest::addColumn<int>("answer");  // -1: no question expected
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("untouched") << "" << -1 << true;
    QTest::newRow("members only, confirmed") << "members" << 1 << true;
    QTest::newRow("members only, declined") << "members" << 0 << false;
    QTest::newRow("name, confirmed") << "name" << 1 << true;
    QTest::newRow("description, declined") << "description" << 0 << false;
}

// A row with answer -1 queues no answer and expects no box. Mentioned members alone count as
// input, just as a name or a description does. A confirmed cancel empties the form and sends
// CancelPostMeeting once; a declined one sends nothing.
void MeetingFormsTest::CancellingAsksOnlyWhenSomethingWasChosen()
{
    QFETCH(QString, entered);
    QFETCH(int, answer);
    QFETCH(bool, cancelled);
    MeetingSettingForm form;
    if (entered == QLatin1String("members"))
        form.SetAtMemberInfoList({}, {1004}, false);
    if (entered == QLatin1String("name"))
        QTest::keyClicks(form.name_edit(), QStringLiteral("kick-off"));
    if (entered == QLatin1String("description"))
        form.content_setting_widget()->text_edit()->setPlainText(QStringLiteral("简要"));
    if (answer >= 0)
        MessageBoxForm::SetNextAnswer(answer);
    QSignalSpy cancel(&form, &MeetingSettingForm::CancelPostMeeting);
    form.close_button()->click();
    QCOMPARE(MessageBoxForm::ShownBoxes().size(), answer >= 0 ? 1 : 0);
    if (answer >= 0)
        QCOMPARE(MessageBoxForm::ShownBoxes().at(0).text,
                 QStringLiteral("取消发布？（已编辑的内容将不会保存）"));
    QCOMPARE(cancel.count(), cancelled ? 1 : 0);
    if (cancelled) {
        QVERIFY(form.name_edit()->text().isEmpty());
        QVERIFY(form.meeting().at_list.isEmpty());
    } else {
        // The declined rows entered either members or a description, so one of the two must still
        // be there.
        QVERIFY(!form.meeting().at_list.isEmpty() ||
                !form.content_setting_widget()->text_edit()->toPlainText().isEmpty());
    }
}

void MeetingFormsTest::ACancelDuringThePostLeavesTheOverlayAlone_data()
{
    QTest::addColumn<bool>("answered_while_asked");  // the post's answer arrives while the question is open
    QTest::newRow("confirmed before the answer") << false;
    QTest::newRow("answered while the question is open") << true;
}

// Both rows confirm the cancel, but at different moments of the post. In the first the question is
// over before the delayed answer, so CancelPostMeeting comes once and the late success must not
// send MeetingBegin. In the second the answer arrives while the question is open: MeetingBegin
// comes once and the confirmation must send no CancelPostMeeting.
void MeetingFormsTest::ACancelDuringThePostLeavesTheOverlayAlone()
{
    QFETCH(bool, answered_while_asked);
    // The delay of 1500 leaves time to cancel before the answer, and ends well within the 3000 ms
    // watched at the end of the test.
    platform_->SetReply(QStringLiteral("POST"), kPostPath, 201, QByteArray(R"({"id":9400})"),
                        {{QStringLiteral("Content-Type"), QStringLiteral("application/json")}}, 1500);
    MainFormStressForm overlay(nullptr);
    overlay.OnCurrentGroupInfoUpdated(FavoOf(DemoCircle()), VLFavoGroupDetail());
    overlay.OnPostMeetingPushButtonClicked();
    MeetingSettingForm* form = overlay.video_meeting_form()->meeting_setting_form();
    QTest::keyClicks(form->name_edit(), QStringLiteral("late"));
    QSignalSpy begun(SignalForwarder::instance(), &SignalForwarder::MeetingBegin);
    QSignalSpy cancelled(form, &MeetingSettingForm::CancelPostMeeting);
    form->begin_button()->click();
    // Cancelling starts only once the platform has the post; earlier, the request might not have
    // left yet.
    QTRY_COMPARE_WITH_TIMEOUT(platform_->Requests(kPostPath).size(), 1, kWaitMs);
    // Answered inside the question, the meeting begins and its page closes:
    // the confirmation then has nothing left to cancel.
    MessageBoxForm::WhileOpen while_open;
    if (answered_while_asked)
        while_open = [&]() { QTRY_COMPARE_WITH_TIMEOUT(begun.count(), 1, kWaitMs); };
    MessageBoxForm::SetNextAnswer(1, while_open);
    form->close_button()->click();
    QCOMPARE(cancelled.count(), answered_while_asked ? 0 : 1);
    QVERIFY(overlay.PageStack().isEmpty());

    // A page opened next stays on top, whatever the post still answers.
    overlay.OnPostReportPushButtonClicked();
    // Kept for the comparison after the wait: a late answer that closed the top page would now hit
    // the report page.
    const QVector<QWidget*> pages = overlay.PageStack();
    QCOMPARE(pages.size(), 1);
    QVERIFY(!QTest::qWaitFor([&]() { return begun.count() > (answered_while_asked ? 1 : 0); }, 3000));
    QCOMPARE(overlay.PageStack(), pages);
    QVERIFY(form->name_edit()->text().isEmpty());
}
