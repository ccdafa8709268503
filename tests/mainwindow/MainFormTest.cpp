/*
 * Drives the real main window through opening, moving, quitting, logging out and showing notices,
 * against a fake platform whose replies each test scripts. Questions to the user are answered from
 * a queue, so an answer has to be set before the action that asks. Tests about quitting run the
 * application's event loop themselves and read its exit code to tell a quit from a program that
 * keeps running. The session, the record of a live report and the quit-on-last-window setting are
 * shared by the whole process, so they are put back around each test. Windows that delete
 * themselves are held through guarded pointers.
 */
#include "MainFormTest.h"

#include "ClientPlatform.h"
#include "MainWindowTestSupport.h"
#include "common/FfmpegAccessHelper.h"
#include "common/SignalForwarder.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MainFormContentWidget.h"
#include "mainwindow/MainFormStressForm.h"
#include "mainwindow/MainFormTopWidget.h"
#include "notices/MessageForm.h"
#include "realtime/store/DatabaseManager.h"
#include "report/ReportControlForm.h"
#include "report/VoiceReportForm.h"
#include "session/CurrentUserInfo.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/WidgetAccessHelper.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

// The report's id and a slash follow, as in "/kqsurvey-switch-to-off/9001/".
const QString kSwitchOff = QStringLiteral("/kqsurvey-switch-to-off/");

// Runs the application's own event loop, the one a quit ends, with `action`
// inside it. Returns 0 when the program quit, -2 once `settled` holds without
// a quit, -1 when neither happened within the bound.
int RunUntilQuit(const std::function<void()>& action, const std::function<bool()>& settled = {})
{
    // Starts the action from inside the loop. A quit asked for before exec() runs would have no
    // effect.
    QTimer::singleShot(0, action);
    QTimer poll;
    // Capturing by reference is fine here, as `settled` outlives the loop and the connection ends
    // with `poll`. The first check is needed because the default argument is an empty function,
    // and calling that would throw.
    QObject::connect(&poll, &QTimer::timeout, [&settled]() {
        if (settled && settled()) {
            QCoreApplication::exit(-2);
        }
    });
    poll.start(20);
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, []() { QCoreApplication::exit(-1); });
    // Keeps a missing quit from hanging the test run: after 20 seconds the loop ends with -1.
    bound.start(20000);
    return QCoreApplication::exec();
}

// A pre-posted report begun through the overlay, as its list begins one:
// the voice report form shows it and records it as live.
void BeginLiveReport(MainForm* window)
{
    VLReport report;
    // This id ends up in the address of the request that ends the report, so the scripted replies
    // use 9001 as well.
    report.id = 9001;
    report.survey_id = 90015;
    report.withVoice = false;
    report.status = 1;
    report.pageCount = 2;
    window->stress_form()->OnBeginPrepostedReport(report, VLFavoGroup());
}

void ForgetLiveReport()
{
    // The helper is one object for the whole process and outlasts the window. A report still
    // marked as live would make the next test's quit ask the other question.
    FfmpegAccessHelper* helper = FfmpegAccessHelper::instance();
    helper->is_live_ = false;
    helper->report_id_ = 0;
}

// A main window as the login window opens it, registered and shown, with the
// login window that follows a log-out scripted to show a code; null when it
// did not show.
MainForm* ShowWindowToLogOutOf(vltest::FakePlatform* platform)
{
    // Scripted before the log-out, because the login window asks for its code as soon as it opens.
    platform->SetJsonReply(QStringLiteral("GET"), QStringLiteral("/kqqrcode-login/"), 200,
                           QJsonObject{{QStringLiteral("id"), QStringLiteral("qr-after-logout")}});
    auto* window = new MainForm;
    WidgetAccessHelper::instance()->SetMainForm(window);
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) {
        // Nothing is handed back in this case, so the window is deleted here. Otherwise the
        // log-out is expected to delete it.
        delete window;
        return nullptr;
    }
    return window;
}

// A point of the top bar's left part that no control covers.
QPoint FreeTopBarPoint(const MainForm* window)
{
    // The bar begins at (2, 2) in the window, so this gives (10, 10).
    return window->top_widget()->mapTo(window, QPoint(8, 8));
}

}  // namespace

void MainFormTest::initTestCase()
{
    mwtest::StartClientServices();
    platform_ = vltest::StartClientPlatform();
    QVERIFY(platform_);
}

// Every test begins with a valid session of one organisation and two circles. A test that needs
// something else overrides it after this.
void MainFormTest::init()
{
    MessageBoxForm::ResetSeam();
    platform_->Reset();
    // Most tests close windows without meaning to quit. Those about quitting switch this on
    // themselves, once their window is up.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    mwtest::SaveSession(mwtest::Memberships({7}));
    mwtest::SetListReplies(platform_.get(), mwtest::Memberships({7}),
                           QJsonArray{mwtest::Favo(101, 71, 7), mwtest::Favo(102, 72, 7)});
}

void MainFormTest::cleanup()
{
    // Needed after tests that leave the report running, such as a cancelled quit.
    ForgetLiveReport();
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

void MainFormTest::OpensMaximizedWithItsParts()
{
    // As the login window and start-up open it.
    auto* window = new MainForm;
    // The window deletes itself on close, so only a guarded pointer may be looked at afterwards.
    QPointer<MainForm> guard(window);
    WidgetAccessHelper::instance()->SetMainForm(window);
    window->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(window->isMaximized());
    QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(window->minimumSize(), QSize(1295, 728));
    QCOMPARE(window->top_widget()->height(), 88);
    QCOMPARE(window->top_widget()->mapTo(window, QPoint(0, 0)), QPoint(2, 2));
    // Below the bar: the 2-pixel separator, then the content area.
    QCOMPARE(window->content_widget()->mapTo(window, QPoint(0, 0)), QPoint(2, 92));
    // The frame takes 2 pixels on each side. From the top it adds up to 2 + 88 + 2 = 92, the
    // content's y above.
    QCOMPARE(window->content_widget()->width(), window->width() - 4);
    MessageBoxForm::SetNextAnswer(1);
    window->close();
    QCOMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    // Deletion on close is carried out later by the event loop, so the check has to wait for it.
    QTRY_VERIFY(!guard);
    QCOMPARE(WidgetAccessHelper::instance()->GetMainForm(), nullptr);
}

void MainFormTest::DoubleClickTogglesMaximized()
{
    MainForm window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Where the minimum size sits in the middle of the screen. An available area of 1920 x 1080
    // gives (312, 176), halves rounded down.
    const QPoint centred((available.width() - 1295) / 2, (available.height() - 728) / 2);

    QTest::mouseDClick(&window, Qt::LeftButton, Qt::NoModifier, FreeTopBarPoint(&window));
    QVERIFY(window.isMaximized());
    QTest::mouseDClick(&window, Qt::LeftButton, Qt::NoModifier, FreeTopBarPoint(&window));
    QVERIFY(!window.isMaximized());
    // The window system may apply the new geometry after the state has changed, hence the wait.
    QTRY_COMPARE(window.geometry(), QRect(centred, QSize(1295, 728)));

    // Double clicks below the bar or with another button change nothing.
    QTest::mouseDClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(600, 400));
    QTest::mouseDClick(&window, Qt::RightButton, Qt::NoModifier, FreeTopBarPoint(&window));
    QVERIFY(!window.isMaximized());
}

void MainFormTest::DragRestoresUnderTheCursor_data()
{
    QTest::addColumn<bool>("right_half");
    QTest::newRow("left half keeps the distance from the left edge") << false;
    QTest::newRow("right half keeps the distance from the right edge") << true;
}

void MainFormTest::DragRestoresUnderTheCursor()
{
    QFETCH(bool, right_half);
    MainForm window;
    QVERIFY(mwtest::ShowMaximizedOnScreen(&window));
    QTRY_COMPARE(window.geometry(), window.screen()->availableGeometry());
    const QRect maximized = window.geometry();
    // The top bar's centre part, right of the search bar, or its left part.
    const QPoint press = right_half ? QPoint(maximized.width() - 380, 10) : QPoint(20, 10);
    // A button under the press would take the mouse for itself and the window would not move, so
    // the chosen point is checked first.
    QWidget* pressed = window.childAt(press);
    QVERIFY(pressed);
    QVERIFY(!qobject_cast<QPushButton*>(pressed));

    // Xvfb runs no window manager, so the window follows the pointer itself.
    const QPoint cursor = maximized.topLeft() + press + QPoint(-40, 30);
    // Sent to the native window rather than to a widget, so Qt finds the child under the pointer
    // as it does for a real press.
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, press);
    QTest::mouseMove(window.windowHandle(), press + QPoint(-40, 30));
    // The first move alone has to leave the maximized state.
    QVERIFY(!window.isMaximized());
    QTRY_COMPARE(window.size(), QSize(1295, 728));
    if (right_half) {
        // The distance to the right edge at the press is kept. On a window 1920 wide at x = 0 the
        // press is at 1540, 379 from the right edge at 1919. The pointer ends at 1500, so the
        // restored right edge lands at 1879.
        QTRY_COMPARE(window.geometry().right() - cursor.x(), maximized.right() - (maximized.x() + press.x()));
    } else {
        // On the left half it is the distance to the left edge, 20 pixels, that stays the same.
        QTRY_COMPARE(cursor.x() - window.x(), press.x());
    }
    // The height within the bar is kept in both cases: pressed at 10 and moved down by 30, the
    // window's top ends 30 lower.
    QTRY_COMPARE(cursor.y() - window.y(), press.y());
    // The pointer stays where it went; the window has moved beneath it.
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, window.mapFromGlobal(cursor));

    // A press below the top bar never moves the window.
    const QPoint before = window.pos();
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(900, 500));
    QTest::mouseMove(window.windowHandle(), QPoint(700, 300));
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(700, 300));
    QCOMPARE(window.pos(), before);
}

void MainFormTest::Quitting_data()
{
    QTest::addColumn<QString>("way");  // "button" or "close"
    QTest::addColumn<bool>("live");
    QTest::addColumn<bool>("session_valid");
    QTest::addColumn<int>("answer");  // -1: no question expected
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("quits");
    const QString quit = QStringLiteral("是否退出程序？");
    const QString live_quit = QStringLiteral("您正在进行语音报告，是否结束报告后退出程序？");
    QTest::newRow("button, confirmed") << "button" << false << true << 1 << quit << true;
    QTest::newRow("button, cancelled") << "button" << false << true << 0 << quit << false;
    QTest::newRow("button during a report") << "button" << true << true << 1 << live_quit << true;
    QTest::newRow("button during a report, cancelled") << "button" << true << true << 0 << live_quit << false;
    QTest::newRow("close, confirmed") << "close" << false << true << 1 << quit << true;
    QTest::newRow("close, cancelled") << "close" << false << true << 0 << quit << false;
    // With no report running and no valid session the window closes without asking.
    QTest::newRow("close without a session asks nothing")
        << "close" << false << false << -1 << QString() << true;
    // A live report is asked about even when the session is over, as the next row shows.
    QTest::newRow("close during a report") << "close" << true << true << 1 << live_quit << true;
    QTest::newRow("close during a report after the session expired")
        << "close" << true << false << 1 << live_quit << true;
}

void MainFormTest::Quitting()
{
    QFETCH(QString, way);
    QFETCH(bool, live);
    QFETCH(bool, session_valid);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(bool, quits);
    auto* window = new MainForm;
    QPointer<MainForm> guard(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Set only now, so that closing the window can end the event loop as it does in the real
    // program.
    QGuiApplication::setQuitOnLastWindowClosed(true);
    if (live) {
        BeginLiveReport(window);
        // Confirms that the report really runs, since otherwise the rows with a report would test
        // an ordinary quit.
        QCOMPARE(window->stress_form()->currentWidget(), window->stress_form()->voice_report_form());
        QCOMPARE(window->stress_form()->voice_report_form()->currentWidget(),
                 window->stress_form()->voice_report_form()->report_control_form());
    }
    if (!session_valid) {
        // The saved expiry passed while the program ran.
        mwtest::SaveSession(mwtest::Memberships({7}), QDateTime::currentDateTime().addSecs(-60));
    }
    platform_->SetJsonReply(QStringLiteral("PUT"), kSwitchOff + QStringLiteral("9001/"), 200,
                            QJsonObject{{QStringLiteral("status"), 2}});
    // Opening the window and the report sends requests of its own. From here on only those of the
    // quit are counted.
    platform_->ClearRequests();
    QSignalSpy recorder_end(SignalForwarder::instance(), &SignalForwarder::ReportLiveRecorderEnd);
    QSignalSpy report_end(SignalForwarder::instance(), &SignalForwarder::ReportEnd);
    if (answer >= 0) {
        // Without a question no answer is queued, and the list of shown boxes must stay empty
        // further down.
        MessageBoxForm::SetNextAnswer(answer);
    }

    bool acted = false;
    const int result = RunUntilQuit(
        [&]() {
            if (way == QLatin1String("button")) {
                window->top_widget()->close_push_button()->click();
            } else {
                window->close();
            }
            // Reached once the click or close has returned, by which time the scripted question
            // has been answered.
            acted = true;
        },
        // A cancelled question settles at once; nothing else is coming.
        [&]() { return acted && !quits; });

    QCOMPARE(result, quits ? 0 : -2);
    if (answer >= 0) {
        QCOMPARE(MessageBoxForm::ShownBoxes().size(), 1);
        QCOMPARE(MessageBoxForm::ShownBoxes().at(0).text, question);
        QCOMPARE(MessageBoxForm::ShownBoxes().at(0).type, 0);
    } else {
        QCOMPARE(MessageBoxForm::ShownBoxes().size(), 0);
    }
    // A report ends only when there was one and the question was confirmed. Cancelling must send
    // no signal and no request.
    const bool ended = live && answer == 1;
    QCOMPARE(recorder_end.count(), ended ? 1 : 0);
    QCOMPARE(report_end.count(), ended ? 1 : 0);
    const QList<vltest::ReceivedRequest> switch_off =
        platform_->Requests(kSwitchOff + QStringLiteral("9001/"));
    QCOMPARE(switch_off.size(), ended ? 1 : 0);
    if (ended) {
        QCOMPARE(switch_off.at(0).method, QStringLiteral("PUT"));
        // Compared byte for byte, so the body must stay compact JSON with this one field.
        QCOMPARE(switch_off.at(0).body, QByteArray("{\"status\":2}"));
        QVERIFY(!FfmpegAccessHelper::instance()->is_live_);
        QVERIFY(!window->stress_form()->voice_report_form()->IsLive());
    }
    // Does nothing if the window has already deleted itself, since the guard is null then.
    delete guard.data();
}

void MainFormTest::FailedReportEndKeepsRunning()
{
    MainForm window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    BeginLiveReport(&window);
    const QString switch_off = kSwitchOff + QStringLiteral("9001/");
    // The server refuses to end the report, which must stop the quit that was already confirmed.
    platform_->SetJsonReply(QStringLiteral("PUT"), switch_off, 500, QJsonObject());
    platform_->ClearRequests();
    // Answers are used up in the order they are set: the question first, then the message about
    // the failure.
    MessageBoxForm::SetNextAnswer(1);  // end the report and quit
    MessageBoxForm::SetNextAnswer(1);  // the toast of the failure

    const int result = RunUntilQuit([&]() { window.top_widget()->close_push_button()->click(); },
                                    []() { return MessageBoxForm::ShownBoxes().size() == 2; });
    // Two boxes shown and no quit give -2. A 0 here would mean the program had left with its
    // report still live.
    QCOMPARE(result, -2);
    QCOMPARE(MessageBoxForm::ShownBoxes().at(1).text, QStringLiteral("结束直播失败，请检查网络后重试！"));
    QCOMPARE(MessageBoxForm::ShownBoxes().at(1).type, 1);
    // The local record must agree with the server, where the report is still running.
    QVERIFY(FfmpegAccessHelper::instance()->is_live_);
    QCOMPARE(platform_->Requests(switch_off).size(), 1);
    ReportControlForm* panel = window.stress_form()->voice_report_form()->report_control_form();
    QVERIFY(panel->IsLive());

    // The presenter ends it from the panel once the server agrees: the
    // program still quits, as asked.
    platform_->SetJsonReply(QStringLiteral("PUT"), switch_off, 200, QJsonObject());
    MessageBoxForm::SetNextAnswer(1);
    // Nobody asks to quit again. Quitting on the last closed window is off in this test, so the 0
    // shows that the earlier request was kept and carried out once the report had ended.
    QCOMPARE(RunUntilQuit([panel]() { panel->close_live_button()->click(); }), 0);
    // Requests were not cleared in between: one was refused and one accepted.
    QCOMPARE(platform_->Requests(switch_off).size(), 2);
    QVERIFY(!FfmpegAccessHelper::instance()->is_live_);
}

void MainFormTest::LogoutClosesTheWindow()
{
    platform_->SetJsonReply(QStringLiteral("GET"), QStringLiteral("/api-auth/logout/"), 200, QJsonObject());
    MainForm* window = ShowWindowToLogOutOf(platform_.get());
    QVERIFY(window);
    QPointer<MainForm> guard(window);
    // With this on, a moment without a visible window could end the loop with 0. The expected -2
    // thus depends on the order in which the two windows change places.
    QGuiApplication::setQuitOnLastWindowClosed(true);
    MessageBoxForm::SetNextAnswer(1);

    // The login window shows before the main window closes, so the program
    // keeps running.
    const int result = RunUntilQuit([window]() { window->top_widget()->OnLogoutActionTriggered(); },
                                    [&guard]() {
                                        QWidget* login = WidgetAccessHelper::instance()->GetLoginForm();
                                        // All three are needed: the main window is gone, and the
                                        // login window exists and is on screen.
                                        return !guard && login && login->isVisible();
                                    });
    QCOMPARE(result, -2);
    QCOMPARE(WidgetAccessHelper::instance()->GetMainForm(), nullptr);
    // The close after log-out asked nothing more.
    QCOMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QCOMPARE(GetCurrentUserInfo().id, 0);
    // Switched off before the login window goes, because it is the last one.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    delete WidgetAccessHelper::instance()->GetLoginForm();
}

void MainFormTest::QuestionOpenWhileTheLogoutEnds_data()
{
    QTest::addColumn<bool>("log_out_again");
    QTest::newRow("log out again") << true;
    QTest::newRow("close the window") << false;
}

void MainFormTest::QuestionOpenWhileTheLogoutEnds()
{
    QFETCH(bool, log_out_again);
    const QString logout = QStringLiteral("/api-auth/logout/");
    // The log-out's answer comes while the second question is open.
    platform_->SetHeldReply(QStringLiteral("GET"), logout, 200, QJsonObject());
    MainForm* window = ShowWindowToLogOutOf(platform_.get());
    QVERIFY(window);
    QPointer<MainForm> guard(window);
    MessageBoxForm::SetNextAnswer(1);
    window->top_widget()->OnLogoutActionTriggered();
    // The request must have reached the platform, or there would be no answer to release while the
    // second question is open.
    QTRY_COMPARE_WITH_TIMEOUT(platform_->Requests(logout).size(), 1, 20000);
    QVERIFY(guard);

    // Asked again while the log-out ends and deletes the window; confirmed after.
    MessageBoxForm::SetNextAnswer(1, [this, &guard, logout]() {
        // Exactly one request was waiting; a 0 would mean the log-out had not been sent.
        QCOMPARE(platform_->ReleaseHeldReplies(QStringLiteral("GET"), logout), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!guard, 20000);
    });
    if (log_out_again) {
        // The window is deleted inside this call, so what runs after the question must not touch
        // it. The same holds for the close below.
        window->top_widget()->OnLogoutActionTriggered();
    } else {
        window->close();
    }
    // A check that fails inside the callback leaves only the callback, so the deletion is checked
    // again here.
    QVERIFY(!guard);
    QCOMPARE(MessageBoxForm::ShownBoxes().size(), 2);
    // Watches for half a second that the late confirmation doesn't send a second log-out.
    QVERIFY(!QTest::qWaitFor([&]() { return platform_->Requests(logout).size() > 1; }, 500));
    QVERIFY(WidgetAccessHelper::instance()->GetLoginForm());
    delete WidgetAccessHelper::instance()->GetLoginForm();
}

void MainFormTest::NoticeButtonOpensTheNoticeList()
{
    // Two unread notices in the store, as the chat channel left them.
    for (int comment : {7001, 7002}) {
        // The two notices differ only in their message id, which is also the id of the comment
        // requested for the row.
        VLNoticeMessage notice;
        notice.message_type = VLNoticeMessage::kComment;
        notice.message_id = comment;
        notice.activity_id = 9001;
        notice.group_id = 71;
        notice.message_from = 1002;
        notice.message_text = QStringLiteral("收到");
        notice.send_date = QDateTime::currentDateTimeUtc();
        emit DatabaseManager::instance()->StoreNoticeMessageSignal(mwtest::kUserId, notice);
    }
    // The store does its work apart from this call. Without the wait the window could count the
    // notices before both are saved.
    mwtest::WaitForStore();
    // What the rows ask the platform for: sender, comment, activity and circle.
    platform_->SetJsonReply(
        QStringLiteral("GET"), QStringLiteral("/kquser-brief/1002/"), 200,
        QJsonObject{{QStringLiteral("id"), 1002}, {QStringLiteral("nickname"), QStringLiteral("张伟")}});
    // Each comment has its own address, so each needs its own reply.
    for (int comment : {7001, 7002}) {
        platform_->SetJsonReply(QStringLiteral("GET"), QStringLiteral("/kqactivity-comment/%1/").arg(comment),
                                200,
                                QJsonObject{{QStringLiteral("id"), comment},
                                            {QStringLiteral("comment"), QStringLiteral("收到")}});
    }
    platform_->SetJsonReply(
        QStringLiteral("GET"), QStringLiteral("/kqactivity-list/9001/"), 200,
        QJsonObject{{QStringLiteral("id"), 9001}, {QStringLiteral("words"), QStringLiteral("例会")}});
    platform_->SetJsonReply(
        QStringLiteral("GET"), QStringLiteral("/kqgroup/71/"), 200,
        QJsonObject{{QStringLiteral("id"), 71}, {QStringLiteral("name"), QStringLiteral("圈71")}});
    auto* window = new MainForm;
    QPointer<MainForm> guard(window);
    WidgetAccessHelper::instance()->SetMainForm(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto* badge = window->findChild<QLabel*>(QStringLiteral("unread_badge_label_"));
    // The count comes from the store after the window is up, so the badge appears with a delay.
    QTRY_VERIFY_WITH_TIMEOUT(badge->isVisible(), 20000);
    QCOMPARE(badge->text(), QStringLiteral("2"));

    // The notice button loads the first page; the list opens with it, also
    // when a row selection asks to hide the notice detail meanwhile.
    QSignalSpy opened(SignalForwarder::instance(), &SignalForwarder::MessageFormStateChanged);
    window->findChild<QPushButton*>(QStringLiteral("message_push_button_"))->click();
    // Sent straight after the click, while the first page may still be loading. It must not cancel
    // the opening of the list.
    emit SignalForwarder::instance()->HideMessageDetailForm();
    auto* notices = window->findChild<MessageForm*>();
    QVERIFY(notices);
    QTRY_VERIFY_WITH_TIMEOUT(!opened.isEmpty(), 20000);
    QCOMPARE(opened.at(0).at(0).toBool(), true);
    QVERIFY(notices->isVisible());
    // Opening the list already hides the badge, before the notices are marked as read on closing.
    QVERIFY(!badge->isVisible());

    // Closing it ends the visit: every notice counts as read.
    QSignalSpy read(DatabaseManager::instance(), &DatabaseManager::SetAllNoticeMessageReadSignal);
    notices->close();
    // Read without waiting, so the signal has to be sent from within the close.
    QCOMPARE(read.count(), 1);
    QCOMPARE(read.at(0).at(0).toInt(), mwtest::kUserId);
    // The marks must be stored before another top bar reads the count.
    mwtest::WaitForStore();
    // A second top bar has no memory of the first and takes its count from the store. The wait
    // after it lets that query finish.
    MainFormTopWidget later;
    mwtest::WaitForStore();
    // This bar is never shown, so isVisible() would be false whatever the count. isHidden() tells
    // whether the label itself was hidden.
    QVERIFY(later.findChild<QLabel*>(QStringLiteral("unread_badge_label_"))->isHidden());
    delete guard.data();
}
