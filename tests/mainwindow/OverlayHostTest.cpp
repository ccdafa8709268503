#include "OverlayHostTest.h"

#include "ClientPlatform.h"
#include "LogCapture.h"
#include "MainWindowTestSupport.h"
#include "activities/ActivityCommentForm.h"
#include "activities/ActivityCommentItemWidget.h"
#include "activities/CommentInputWidget.h"
#include "common/SignalForwarder.h"
#include "common/constants/UiTexts.h"
#include "guidance/UserGuidancceForm.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MainFormStressForm.h"
#include "mainwindow/MainFormTopWidget.h"
#include "report/ReportControlForm.h"
#include "report/VoiceReportForm.h"
#include "widgets/AtMemberInfoListTaker.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/WidgetAccessHelper.h"
#include "widgets/web/PlatformWebView.h"

#include <QGuiApplication>
#include <QMap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Stands in for a hosted form that takes the member picker's answer.
class TakerStandIn : public QWidget, public AtMemberInfoListTaker {
public:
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

class UnknownCaller : public TakerStandIn {
    Q_OBJECT
};

namespace {

QRect WholeWindow(const QWidget* window)
{
    return QRect(QPoint(0, 0), window->size());
}

QRect BelowTopBar(const QWidget* window)
{
    return QRect(0, 90, window->width(), window->height() - 90);
}

// Gives the window a normal size, as dragging it out of the maximised state does.
bool ResizeWindow(QWidget* window, const QSize& size)
{
    window->showNormal();
    window->setGeometry(QRect(QPoint(40, 30), size));
    return QTest::qWaitFor([&]() { return window->size() == size; }, 5000);
}

QPushButton* TopBarButton(MainForm* window, const char* name)
{
    return window->top_widget()->findChild<QPushButton*>(QLatin1String(name));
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
    QGuiApplication::setQuitOnLastWindowClosed(false);
    mwtest::SaveSession(mwtest::Memberships({7}));
    mwtest::SetListReplies(platform_.get(), mwtest::Memberships({7}), QJsonArray{mwtest::Favo(101, 71, 7)});
}

void OverlayHostTest::cleanup()
{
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

    auto* composer = new QWidget;
    auto* picker = new QWidget;
    overlay->addWidget(composer);
    overlay->addWidget(picker);
    overlay->OpenPage(composer);
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->currentWidget(), composer);
    overlay->OpenPage(picker);
    QCOMPARE(overlay->currentWidget(), picker);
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
    QTest::addColumn<QString>("mode");
    QTest::newRow("live report") << QStringLiteral("report");
    QTest::newRow("pre-posted report") << QStringLiteral("prepost");
    QTest::newRow("meeting page") << QStringLiteral("web");
}

void OverlayHostTest::Geometry()
{
    QFETCH(QString, mode);
    const std::unique_ptr<MainForm> window = mwtest::OpenMainWindow();
    QVERIFY(window);
    MainFormStressForm* overlay = window->stress_form();
    SignalForwarder* hub = SignalForwarder::instance();
    QSignalSpy refreshes(hub, &SignalForwarder::RefreshGroupContentDisplay);
    VLReport report;
    report.id = 9001;
    report.withVoice = false;

    const auto enter = [&]() {
        if (mode == QLatin1String("web")) {
            emit hub->OpenVideoMeeting(platform_->Origin() + QStringLiteral("/meeting/room.html"),
                                       VLActivity());
        } else {
            if (mode == QLatin1String("report")) {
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
    QTRY_COMPARE(overlay->geometry(), QRect(0, 90, 1400, 710));
    QCOMPARE(window->user_guidance_form()->size(), QSize(1400, 800));

    if (mode == QLatin1String("web")) {
        QTest::mouseClick(TopBarButton(window.get(), "home_push_button_"), Qt::LeftButton);
        QVERIFY(!TopBarButton(window.get(), "home_push_button_")->isVisible());
        QVERIFY(TopBarButton(window.get(), "refresh_push_button_")->isVisible());
        const QUrl unloaded = overlay->web_view()->Url();
        QVERIFY2(unloaded.isEmpty() || unloaded == QUrl(QStringLiteral("about:blank")),
                 qPrintable(unloaded.toString()));
        QCOMPARE(refreshes.count(), 0);
    } else {
        emit hub->ReportEnd();
        // The circle feed is refreshed after a report.
        QCOMPARE(refreshes.count(), 1);
    }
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
    for (const QString& name : {"meeting", "report", "composer", "prepost"}) {
        auto* page = new TakerStandIn;
        overlay->addWidget(page);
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
    overlay->OpenPage(picker);

    emit SignalForwarder::instance()->ConfirmSelectAtMemberIdList(callers.value(caller), {}, {1002, 1003},
                                                                  true);
    for (auto it = takers.cbegin(); it != takers.cend(); ++it) {
        QCOMPARE(it.value()->calls, it.key() == taker ? 1 : 0);
    }
    for (auto it = comment_mentions.cbegin(); it != comment_mentions.cend(); ++it) {
        QCOMPARE(it.value()->text() == kTextAtAll, it.key() == taker);
    }
    if (takers.contains(taker)) {
        QCOMPARE(takers.value(taker)->ids, (QList<int>{1002, 1003}));
        QVERIFY(takers.value(taker)->all);
    }
    // The picker closes in every case, back to the page that asked.
    QCOMPARE(overlay->PageStack().size(), open_pages.size());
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
    favo.entity.organization = 0;
    overlay->OnCurrentGroupInfoUpdated(favo, VLFavoGroupDetail());
    MessageBoxForm::SetNextAnswer(1);
    overlay->OnPostMeetingPushButtonClicked();
    QCOMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QCOMPARE(MessageBoxForm::ShownBoxes()[0].type, 1);
    QCOMPARE(MessageBoxForm::ShownBoxes()[0].text, QStringLiteral("当前不支持在非机构圈发布视频会议"));
    QVERIFY(!overlay->isVisible());
}

#include "OverlayHostTest.moc"
