/*
 * Drives the overlay of a real main window through its pages: how they stack, where the overlay
 * lies, who receives the member picker's answer and when a page is built. Requests reach the
 * overlay by direct calls, by signals on the SignalForwarder hub and by clicks on the circle
 * page's buttons. The checks then read back the page stack, the current widget and the geometry.
 * Each test body opens its own window, so pages built in one test cannot show up in another.
 * init() sets the session and replies again before each run, and cleanup() unregisters the window
 * after it.
 */
#include "OverlayHostTest.h"

#include "ClientPlatform.h"
#include "LogCapture.h"
#include "MainWindowTestSupport.h"
#include "activities/ActivityCommentForm.h"
#include "activities/ActivityCommentItemWidget.h"
#include "activities/CommentInputWidget.h"
#include "activities/PostActivityForm.h"
#include "activities/SelectAtMemberForm.h"
#include "circles/FunctionPushButton.h"
#include "circles/GroupContentForm.h"
#include "circles/GroupShareForm.h"
#include "circles/MemberManagementForm.h"
#include "common/SignalForwarder.h"
#include "common/constants/UiTexts.h"
#include "groupevent/GroupEventForm.h"
#include "guidance/UserGuidancceForm.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MainFormContentWidget.h"
#include "mainwindow/MainFormStressForm.h"
#include "mainwindow/MainFormTopWidget.h"
#include "media/ImageBrowserWidget.h"
#include "organization/CreateOrganizationForm.h"
#include "organization/MyOrgListForm.h"
#include "organization/OrganizationShareForm.h"
#include "report/ReportControlForm.h"
#include "report/VoiceReportForm.h"
#include "report/meeting/VideoMeetingForm.h"
#include "report/prepost/PrepostActivityForm.h"
#include "report/view/ReportViewForm.h"
#include "widgets/AtMemberInfoListTaker.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/WidgetAccessHelper.h"
#include "widgets/web/PlatformWebView.h"

#include <QGuiApplication>
#include <QMap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Stands in for a hosted form that takes the member picker's answer.
class TakerStandIn : public QWidget, public AtMemberInfoListTaker {
public:
    // Counts the calls besides keeping the answer, so a taker that is told twice fails the test
    // just like one that should not have been told. The member details in the first parameter are
    // not kept.
    void SetAtMemberInfoList(QList<VLAtMemberInfo>, QList<int> at_member_id_list, bool at_all) override
    {
        ++calls;
        ids = at_member_id_list;
        all = at_all;
    }
    int calls = 0;
    QList<int> ids;
    bool all = false;
};

}  // namespace

// Implements the taker interface, so an answer could be delivered to it; its count staying at 0
// shows that being a taker is not enough. Q_OBJECT in a source file is why the .moc file is
// included at the end.
class UnknownCaller : public TakerStandIn {
    Q_OBJECT
};

namespace {

// A child's geometry is relative to its parent, so the origin is (0, 0) wherever the window lies
// on the screen.
QRect WholeWindow(const QWidget* window)
{
    return QRect(QPoint(0, 0), window->size());
}

// The top bar keeps its height of 90 at any window size, so only the width and the lower edge
// follow the window.
QRect BelowTopBar(const QWidget* window)
{
    return QRect(0, 90, window->width(), window->height() - 90);
}

// Gives the window a normal size, as dragging it out of the maximised state does.
bool ResizeWindow(QWidget* window, const QSize& size)
{
    // A maximised window has to leave that state before a geometry set on it can hold. The window
    // system may apply the size later, so the result is awaited for up to 20 seconds; false means
    // the window never took the size.
    window->showNormal();
    window->setGeometry(QRect(QPoint(40, 30), size));
    return QTest::qWaitFor([&]() { return window->size() == size; }, 20000);
}

// Callers use the result unchecked, so the name has to match the object name of a button in the
// top bar.
QPushButton* TopBarButton(MainForm* window, const char* name)
{
    return window->top_widget()->findChild<QPushButton*>(QLatin1String(name));
}

using Page = MainFormStressForm::Page;

// The hosted forms that exist once any page was built, by class.
int HostedFormCount(const MainFormStressForm* overlay)
{
    // findChildren() searches the whole subtree, so a form nested deep inside a page counts as
    // well. The sum is 0 only when none of these classes has an instance under the overlay.
    return overlay->findChildren<GroupShareForm*>().size() +
           overlay->findChildren<MemberManagementForm*>().size() +
           overlay->findChildren<VideoMeetingForm*>().size() +
           overlay->findChildren<VoiceReportForm*>().size() +
           overlay->findChildren<PostActivityForm*>().size() +
           overlay->findChildren<SelectAtMemberForm*>().size() +
           overlay->findChildren<PrepostActivityForm*>().size() +
           overlay->findChildren<GroupEventForm*>().size() +
           overlay->findChildren<OrganizationShareForm*>().size() +
           overlay->findChildren<MyOrgListForm*>().size() +
           overlay->findChildren<CreateOrganizationForm*>().size() +
           overlay->findChildren<ImageBrowserWidget*>().size() +
           overlay->findChildren<ReportViewForm*>().size();
}

// An organisation circle's page with its detail, as the circle page announces it.
void ShowCircle(MainFormStressForm* overlay, int group_id, int organization_id)
{
    // The entry and the detail carry the same id and name, so a page gets the same circle from
    // whichever of the two it reads. The slot is called directly, which spares the test from
    // loading the circle.
    VLFavo favo;
    favo.entity.id = group_id;
    favo.entity.organization = organization_id;
    favo.entity.name = QStringLiteral("教研室");
    VLFavoGroupDetail detail;
    detail.id = group_id;
    detail.name = favo.entity.name;
    overlay->OnCurrentGroupInfoUpdated(favo, detail);
}

}  // namespace

void OverlayHostTest::initTestCase()
{
    mwtest::StartClientServices();
    platform_ = vltest::StartClientPlatform();
    QVERIFY(platform_);
}

void OverlayHostTest::init()
{
    MessageBoxForm::ResetSeam();
    platform_->Reset();
    // Windows are opened and destroyed one after another; closing the last one must not make the
    // application quit while later tests still need the event loop.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    mwtest::SaveSession(mwtest::Memberships({7}));
    mwtest::SetListReplies(platform_.get(), mwtest::Memberships({7}), QJsonArray{mwtest::Favo(101, 71, 7)});
}

void OverlayHostTest::cleanup()
{
    // Runs after a failed check too, so the helper cannot go on pointing at a window that the test
    // has already destroyed.
    WidgetAccessHelper::instance()->SetMainForm(nullptr);
}

void OverlayHostTest::PageStack()
{
    const std::unique_ptr<MainForm> window = mwtest::OpenMainWindow();
    QVERIFY(window);
    MainFormStressForm* overlay = window->stress_form();
    QVERIFY(!overlay->isVisible());
    QCOMPARE(overlay->geometry(), WholeWindow(window.get()));
    // Over the top bar and the content area, under the guidance.
    QVERIFY(window->children().indexOf(overlay) > window->children().indexOf(window->top_widget()->parent()));

    // Plain widgets are enough to test the order of pages. Adding them hands them to the overlay,
    // so they are not deleted here.
    auto* composer = new QWidget;
    auto* picker = new QWidget;
    overlay->addWidget(composer);
    overlay->addWidget(picker);
    overlay->OpenPage(composer);
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->currentWidget(), composer);
    overlay->OpenPage(picker);
    QCOMPARE(overlay->currentWidget(), picker);
    // The stack lists pages in the order they were opened, with the current one last.
    QCOMPARE(overlay->PageStack(), (QVector<QWidget*>{composer, picker}));

    // Closing the top returns to the page below; the last close hides.
    overlay->CloseCurrentStickForm();
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->currentWidget(), composer);
    overlay->CloseCurrentStickForm();
    QVERIFY(!overlay->isVisible());
    QVERIFY(overlay->PageStack().isEmpty());

    // With nothing open a close only hides.
    overlay->show();
    overlay->CloseCurrentStickForm();
    QVERIFY(!overlay->isVisible());
    QVERIFY(overlay->PageStack().isEmpty());

    // A page that is not there yet opens nothing.
    overlay->OpenPage(nullptr);
    QVERIFY(!overlay->isVisible());
    QVERIFY(overlay->PageStack().isEmpty());
}

void OverlayHostTest::Geometry_data()
{
    // The mode decides both the way in and the way out: the two report modes finish with
    // ReportEnd, the meeting page with the home button.
    QTest::addColumn<QString>("mode");
    QTest::newRow("live report") << QStringLiteral("report");
    QTest::newRow("pre-posted report") << QStringLiteral("prepost");
    QTest::newRow("meeting page") << QStringLiteral("web");
}

// Takes the overlay through one full cycle, below the top bar while a report or meeting page is
// open and over the whole window again afterwards. The window is resized in both states, because
// the overlay has to keep to the rule of the state it is in.
void OverlayHostTest::Geometry()
{
    QFETCH(QString, mode);
    const std::unique_ptr<MainForm> window = mwtest::OpenMainWindow();
    QVERIFY(window);
    MainFormStressForm* overlay = window->stress_form();
    SignalForwarder* hub = SignalForwarder::instance();
    // Attached before anything is opened, so a refresh sent on entering would also upset the
    // counts checked at the end.
    QSignalSpy refreshes(hub, &SignalForwarder::RefreshGroupContentDisplay);
    VLReport report;
    // A recognisable id: the second begin below carries a default VLReport, and finding 9001
    // afterwards shows that the running report was kept.
    report.id = 9001;
    report.withVoice = false;

    const auto enter = [&]() {
        if (mode == QLatin1String("web")) {
            emit hub->OpenVideoMeeting(platform_->Origin() + QStringLiteral("/meeting/room.html"),
                                       VLActivity());
        } else {
            if (mode == QLatin1String("report")) {
                // A live report takes two steps, opening its page and then the begin announced by
                // the hub; a pre-posted one begins with a single call on the overlay.
                overlay->OnPostReportPushButtonClicked();
                emit hub->ReportBegin(report, VLFavoGroup());
            } else {
                overlay->OnBeginPrepostedReport(report, VLFavoGroup());
            }
        }
    };
    enter();
    QVERIFY(overlay->isVisible());
    QVERIFY(!overlay->IsFullWindow());
    QCOMPARE(overlay->geometry(), BelowTopBar(window.get()));
    if (mode == QLatin1String("web")) {
        QCOMPARE(overlay->currentWidget(), overlay->web_page());
        // Only the home button shows in the centre of the top bar.
        QVERIFY(TopBarButton(window.get(), "home_push_button_")->isVisible());
        QVERIFY(!TopBarButton(window.get(), "return_push_button_")->isVisible());
        QVERIFY(!TopBarButton(window.get(), "refresh_push_button_")->isVisible());
    } else {
        QCOMPARE(overlay->currentWidget(), overlay->voice_report_form());
        QVERIFY(overlay->voice_report_form()->IsLive());
        // A second begin leaves the overlay and the running report where they are.
        emit hub->ReportBegin(VLReport(), VLFavoGroup());
        QCOMPARE(overlay->geometry(), BelowTopBar(window.get()));
        QCOMPARE(overlay->voice_report_form()->report_control_form()->report().id, qint64(9001));
    }

    QVERIFY(ResizeWindow(window.get(), QSize(1400, 800)));
    // 800 less the 90 of the top bar leaves 710. The overlay may follow the window a little later,
    // so the check is retried.
    QTRY_COMPARE(overlay->geometry(), QRect(0, 90, 1400, 710));
    QCOMPARE(window->user_guidance_form()->size(), QSize(1400, 800));

    if (mode == QLatin1String("web")) {
        QTest::mouseClick(TopBarButton(window.get(), "home_push_button_"), Qt::LeftButton);
        QVERIFY(!TopBarButton(window.get(), "home_push_button_")->isVisible());
        QVERIFY(TopBarButton(window.get(), "refresh_push_button_")->isVisible());
        const QUrl unloaded = overlay->web_view()->Url();
        // Leaving the meeting has to unload its page; an empty address and about:blank both count
        // as unloaded.
        QVERIFY2(unloaded.isEmpty() || unloaded == QUrl(QStringLiteral("about:blank")),
                 qPrintable(unloaded.toString()));
        // Only a report changes what the feed should show here, so leaving a meeting sends no
        // refresh.
        QCOMPARE(refreshes.count(), 0);
    } else {
        emit hub->ReportEnd();
        // The circle feed is refreshed after a report.
        QCOMPARE(refreshes.count(), 1);
    }
    // Both ways out have to end in the same state, closed, with no page left and back over the
    // whole window. The last resize shows that the overlay follows the full size again, no longer
    // the area below the bar.
    QVERIFY(overlay->IsFullWindow());
    QVERIFY(!overlay->isVisible());
    QVERIFY(overlay->PageStack().isEmpty());
    QCOMPARE(overlay->geometry(), WholeWindow(window.get()));
    QVERIFY(ResizeWindow(window.get(), QSize(1500, 850)));
    QTRY_COMPARE(overlay->geometry(), QRect(0, 0, 1500, 850));
}

void OverlayHostTest::MentionDispatch_data()
{
    QTest::addColumn<QStringList>("open_pages");  // in the order they open
    QTest::addColumn<QString>("caller");
    QTest::addColumn<QString>("taker");  // empty: nobody
    const QString comment_form = QStringLiteral("ActivityCommentForm");
    const QString comment_row = QStringLiteral("ActivityCommentItemWidget");
    // An open form comes before the comment that is named as caller: here the comment box must get
    // nothing.
    QTest::newRow("composer") << QStringList{"composer"} << comment_form << "composer";
    QTest::newRow("meeting setting before the composer above it")
        << QStringList{"composer", "meeting"} << QString() << "meeting";
    QTest::newRow("report setting before the pre-posted report")
        << QStringList{"prepost", "report"} << QString() << "report";
    QTest::newRow("meeting setting before the report setting")
        << QStringList{"report", "meeting"} << QString() << "meeting";
    QTest::newRow("pre-posted report creation") << QStringList{"prepost"} << QString() << "prepost";
    QTest::newRow("comment box with no form open") << QStringList() << comment_form << comment_form;
    QTest::newRow("comment row with no form open") << QStringList() << comment_row << comment_row;
    QTest::newRow("unknown caller gets nothing") << QStringList() << "UnknownCaller" << QString();
    QTest::newRow("no caller gets nothing") << QStringList() << QString() << QString();
}

void OverlayHostTest::MentionDispatch()
{
    QFETCH(QStringList, open_pages);
    QFETCH(QString, caller);
    QFETCH(QString, taker);
    const std::unique_ptr<MainForm> window = mwtest::OpenMainWindow();
    QVERIFY(window);
    MainFormStressForm* overlay = window->stress_form();

    // The forms that take an answer while their page is open, in the
    // overlay's order, and the callers that ask from a comment.
    QMap<QString, TakerStandIn*> takers;
    for (const char* name : {"meeting", "report", "composer", "prepost"}) {
        auto* page = new TakerStandIn;
        overlay->addWidget(page);
        // One object plays both parts, the page that has to be open and the taker that then
        // receives the answer.
        overlay->AddMentionTaker(page, page);
        takers.insert(name, page);
    }
    // The comment box and a comment row of the activity cards ask by their class.
    VLActivity activity;
    activity.id = 9101;
    activity.group = 71;
    VLComment comment;
    comment.id = 1;
    comment.author.id = 1002;
    auto* comment_form = new ActivityCommentForm(activity, window.get());
    auto* comment_row = new ActivityCommentItemWidget(activity, comment, false, window.get());
    auto* unknown = new UnknownCaller;
    unknown->setParent(window.get());
    // Never registered with the overlay, but listed here so that the loop below checks its count
    // along with the others.
    takers.insert(QStringLiteral("UnknownCaller"), unknown);
    const QMap<QString, QWidget*> callers = {{QStringLiteral("ActivityCommentForm"), comment_form},
                                             {QStringLiteral("ActivityCommentItemWidget"), comment_row},
                                             {QStringLiteral("UnknownCaller"), unknown}};
    // What each comment caller's mention button reads.
    const QMap<QString, QPushButton*> comment_mentions = {
        {QStringLiteral("ActivityCommentForm"), comment_form->input_area()->mention_button()},
        {QStringLiteral("ActivityCommentItemWidget"), comment_row->reply_box()->mention_button()}};
    auto* picker = new QWidget;
    overlay->addWidget(picker);
    for (const QString& name : open_pages) {
        overlay->OpenPage(takers.value(name));
    }
    // Opened last so that it lies on top, because confirming a selection closes the current page.
    overlay->OpenPage(picker);

    // An empty caller name is not in the map, so value() gives a null pointer, which is the case
    // of no caller.
    emit SignalForwarder::instance()->ConfirmSelectAtMemberIdList(callers.value(caller), {}, {1002, 1003},
                                                                  true);
    for (auto it = takers.cbegin(); it != takers.cend(); ++it) {
        QCOMPARE(it.value()->calls, it.key() == taker ? 1 : 0);
    }
    // The real comment widgets have no counter. The answer is sent with the flag for all members
    // set, which turns the mention button's text into kTextAtAll, so the text tells which of them
    // received it.
    for (auto it = comment_mentions.cbegin(); it != comment_mentions.cend(); ++it) {
        QCOMPARE(it.value()->text() == kTextAtAll, it.key() == taker);
    }
    if (takers.contains(taker)) {
        QCOMPARE(takers.value(taker)->ids, (QList<int>{1002, 1003}));
        QVERIFY(takers.value(taker)->all);
    }
    // The picker closes in every case, back to the page that asked.
    QCOMPARE(overlay->PageStack().size(), open_pages.size());
    // open_pages does not include the picker. With nothing beneath it the overlay hides; after
    // composer and meeting, for instance, meeting is the current page again.
    if (open_pages.isEmpty()) {
        QVERIFY(!overlay->isVisible());
    } else {
        QCOMPARE(overlay->currentWidget(), takers.value(open_pages.last()));
    }
}

void OverlayHostTest::MeetingNeedsAnOrganisationCircle()
{
    const std::unique_ptr<MainForm> window = mwtest::OpenMainWindow();
    QVERIFY(window);
    MainFormStressForm* overlay = window->stress_form();
    VLFavo favo;
    favo.entity.id = 81;
    // Organisation 0 is what makes this a circle outside any organisation; the ids used elsewhere
    // in this class are non-zero.
    favo.entity.organization = 0;
    overlay->OnCurrentGroupInfoUpdated(favo, VLFavoGroupDetail());
    // The answer has to be set before the call, because the message box is shown and answered
    // while the call below runs.
    MessageBoxForm::SetNextAnswer(1);
    overlay->OnPostMeetingPushButtonClicked();
    QCOMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QCOMPARE(MessageBoxForm::ShownBoxes()[0].type, 1);
    QCOMPARE(MessageBoxForm::ShownBoxes()[0].text, QStringLiteral("当前不支持在非机构圈发布视频会议"));
    QVERIFY(!overlay->isVisible());
}

namespace {

// How the user (or another form, through the hub) opens each page.
const QMap<QString, std::function<void(MainForm*)>>& WaysToOpen()
{
    // The pointer to member lets one helper serve five buttons. The button is looked up in the
    // window passed at the time of the click, so the stored function stays valid while windows
    // come and go.
    const auto button = [](FunctionPushButton* GroupContentForm::*member) {
        return [member](MainForm* window) {
            QTest::mouseClick(window->content_widget()->group_content_form()->*member, Qt::LeftButton);
        };
    };
    // The map is built once, on the first call, and its functions keep the hub pointer from then
    // on. The hub therefore has to outlive every use of the map.
    SignalForwarder* hub = SignalForwarder::instance();
    static const QMap<QString, std::function<void(MainForm*)>> ways = {
        {QStringLiteral("share circle"), [hub](MainForm*) { emit hub->ShowGroupShareForm(); }},
        {QStringLiteral("members button"),
         [](MainForm* window) {
             QTest::mouseClick(window->content_widget()->group_content_form()->group_member_button_,
                               Qt::LeftButton);
         }},
        {QStringLiteral("meeting button"), button(&GroupContentForm::video_meeting_button_)},
        {QStringLiteral("report button"), button(&GroupContentForm::voice_report_button_)},
        {QStringLiteral("post button"), button(&GroupContentForm::post_activity_button_)},
        {QStringLiteral("pre-post button"), button(&GroupContentForm::prepost_button_)},
        {QStringLiteral("group event button"), button(&GroupContentForm::group_event_button_)},
        {QStringLiteral("select mentions"),
         [hub](MainForm* window) { emit hub->SelectAtMember(window, 71, {}, false); }},
        {QStringLiteral("share organisation"), [hub](MainForm*) { emit hub->ShowOrgShareForm(); }},
        {QStringLiteral("my organisations"), [hub](MainForm*) { emit hub->ShowMyOrgListForm(); }},
        {QStringLiteral("create organisation"), [hub](MainForm*) { emit hub->ShowCreateOrganizationForm(); }},
        {QStringLiteral("browse images"),
         [hub](MainForm*) {
             // A picture from the program's resources, so opening it does not depend on a reply
             // from the platform.
             emit hub->BrowseImages(QStringList{QStringLiteral(":/resources/logo.png")}, 0);
         }},
    };
    return ways;
}

}  // namespace

void OverlayHostTest::PagesAreBuiltWhenFirstOpened_data()
{
    // The way is a key of WaysToOpen(). The page travels as an int and is cast back in the test,
    // so the enum needs no meta-type declaration.
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("page");
    QTest::newRow("circle share, by the hub") << "share circle" << int(Page::kGroupShare);
    QTest::newRow("members, by the circle page") << "members button" << int(Page::kMemberManagement);
    QTest::newRow("meeting, by the circle page") << "meeting button" << int(Page::kMeeting);
    QTest::newRow("voice report, by the circle page") << "report button" << int(Page::kVoiceReport);
    QTest::newRow("composer, by the circle page") << "post button" << int(Page::kActivity);
    QTest::newRow("pre-posted reports, by the circle page") << "pre-post button" << int(Page::kPrepost);
    QTest::newRow("group event, by the circle page") << "group event button" << int(Page::kGroupEvent);
    QTest::newRow("member picker, by the hub") << "select mentions" << int(Page::kMemberPicker);
    QTest::newRow("organisation share, by the hub") << "share organisation" << int(Page::kOrgShare);
    QTest::newRow("my organisations, by the hub") << "my organisations" << int(Page::kMyOrgList);
    QTest::newRow("create organisation, by the hub")
        << "create organisation" << int(Page::kCreateOrganization);
    QTest::newRow("images, by the hub") << "browse images" << int(Page::kImage);
}

void OverlayHostTest::PagesAreBuiltWhenFirstOpened()
{
    QFETCH(QString, way);
    QFETCH(int, page);
    const std::function<void(MainForm*)> open = WaysToOpen().value(way);
    // A key missing from the map gives an empty function; it is caught here, where calling it
    // below would throw.
    QVERIFY(open);
    const std::unique_ptr<MainForm> window = mwtest::OpenMainWindow();
    QVERIFY(window);
    MainFormStressForm* overlay = window->stress_form();
    // Nothing opened yet: no page and none of the hosted forms exists.
    for (int other = 0; other < MainFormStressForm::kPageCount; ++other) {
        QVERIFY(!overlay->IsBuilt(Page(other)));
    }
    // IsBuilt() is the overlay's own account; counting the forms by class checks it against the
    // widgets that really exist.
    QCOMPARE(HostedFormCount(overlay), 0);
    // The meeting is offered on an organisation circle only.
    ShowCircle(overlay, 71, 7);

    open(window.get());
    QVERIFY(overlay->IsBuilt(Page(page)));
    QVERIFY(overlay->isVisible());
    // The page exists by now, so EnsurePage() should return it and not make another; the two
    // comparisons below would fail on a second copy.
    QWidget* built = overlay->EnsurePage(Page(page));
    QCOMPARE(overlay->PageStack(), QVector<QWidget*>{built});
    QCOMPARE(overlay->currentWidget(), built);
    for (int other = 0; other < MainFormStressForm::kPageCount; ++other) {
        // True for the opened page alone: opening the composer, for example, must not build the
        // member picker along with it.
        QCOMPARE(overlay->IsBuilt(Page(other)), other == page);
    }
    // Closed and opened again, it is the same page.
    overlay->CloseCurrentStickForm();
    QVERIFY(!overlay->isVisible());
    open(window.get());
    QCOMPARE(overlay->currentWidget(), built);
}

// Covers both ways in which a page learns what is shown. The first circle and the organisation are
// announced while no page exists, so the overlay has to keep them and hand them over on building;
// the second circle has to reach pages that already exist.
void OverlayHostTest::LatePagesGetTheCircleAndOrganisationShownBefore()
{
    const std::unique_ptr<MainForm> window = mwtest::OpenMainWindow();
    QVERIFY(window);
    MainFormStressForm* overlay = window->stress_form();
    ShowCircle(overlay, 81, 7);
    VLOrganization organization;
    organization.id = 7;
    organization.name = QStringLiteral("青禾教育研究院");
    overlay->OnOrganizationViewShown(organization);
    QVERIFY(!overlay->IsBuilt(Page::kGroupShare));
    QVERIFY(!overlay->IsBuilt(Page::kOrgShare));

    SignalForwarder* hub = SignalForwarder::instance();
    emit hub->ShowGroupShareForm();
    // The trailing "&" keeps 81 from matching a longer id such as 810. The link may be filled in
    // after the form opens, so it is polled.
    QTRY_VERIFY(overlay->group_share_form()->Link().contains(QLatin1String("group=81&")));
    emit hub->HideGroupShareForm();
    emit hub->ShowOrgShareForm();
    QCOMPARE(overlay->org_share_form()->organization().id, 7);
    emit hub->HideOrgShareForm();
    overlay->OnPostActivityPushButtonClicked();
    // This is the name that ShowCircle() put into both the entry and the detail before the
    // composer existed.
    QCOMPARE(overlay->post_activity_form()->title_label()->text(), QStringLiteral("教研室"));
    overlay->CloseCurrentStickForm();

    // A circle shown later reaches the pages built by then.
    ShowCircle(overlay, 82, 7);
    emit hub->ShowGroupShareForm();
    QTRY_VERIFY(overlay->group_share_form()->Link().contains(QLatin1String("group=82&")));
}

// Makes the round trip with real widgets: a click on the comment's mention button has the picker
// built and opened, and confirming with the comment form as caller brings the answer back to that
// button.
void OverlayHostTest::PickerBuiltByACommentAnswersIt()
{
    const std::unique_ptr<MainForm> window = mwtest::OpenMainWindow();
    QVERIFY(window);
    MainFormStressForm* overlay = window->stress_form();
    VLActivity activity;
    activity.id = 9101;
    activity.group = 71;
    auto* comment_form = new ActivityCommentForm(activity, window.get());
    comment_form->show();
    QPushButton* mention = comment_form->input_area()->mention_button();
    QTest::mouseClick(mention, Qt::LeftButton);
    QVERIFY(overlay->IsBuilt(Page::kMemberPicker));
    QCOMPARE(overlay->PageStack(), QVector<QWidget*>{overlay->EnsurePage(Page::kMemberPicker)});

    emit SignalForwarder::instance()->ConfirmSelectAtMemberIdList(comment_form, {}, {1002}, true);
    // The flag for all members decides the text, although the answer also lists the single id
    // 1002.
    QCOMPARE(mention->text(), kTextAtAll);
    QVERIFY(!overlay->isVisible());
    // Only the picker was built for it.
    QVERIFY(!overlay->IsBuilt(Page::kActivity));
}

#include "OverlayHostTest.moc"
