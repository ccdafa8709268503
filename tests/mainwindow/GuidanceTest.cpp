/*
 * Runs the first-run guidance against stored flags, on the real main window and on a bare widget.
 * Each user has a settings group with one number per tip, where 1 means still to be shown and 0
 * dismissed. Opening the guidance form fills an empty group for the current user, tips asked for
 * then join a waiting list, and the know button stores a 0 and moves to the next tip. The settings
 * outlive windows and test runs, so tests forget a user's flags and save that user's session
 * before they build a window that should start afresh.
 */
#include "GuidanceTest.h"

#include "ClientPlatform.h"
#include "LogCapture.h"
#include "MainWindowTestSupport.h"
#include "common/GuidanceFlags.h"
#include "common/SignalForwarder.h"
#include "common/constants/AppConstants.h"
#include "guidance/TipForm.h"
#include "guidance/TipForms.h"
#include "guidance/UserGuidancceForm.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MainFormTopWidget.h"
#include "session/CurrentUserInfo.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/WidgetAccessHelper.h"

#include <QGuiApplication>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// QSettings can't be copied. Returning it by value works because the object is built straight in
// the caller's variable, so keep this a single return expression.
QSettings AppSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kApplicationName);
}

// The stored flags of a user, tip name to value; missing keys left out.
QMap<QString, int> Flags(int user_id)
{
    QSettings settings = AppSettings();
    settings.beginGroup(kUserGuidanceGroup + QLatin1Char('/') + guidance_flags::UserGroup(user_id));
    QMap<QString, int> flags;
    for (const QString& key : settings.childKeys()) {
        // A value that is no number reads as 0, the same as a dismissed tip.
        flags.insert(key, settings.value(key).toInt());
    }
    return flags;
}

void ForgetFlags(int user_id)
{
    // Removing a group's name removes all keys below it. The temporary object writes the change
    // back when it is destroyed at the end of the statement.
    AppSettings().remove(kUserGuidanceGroup + QLatin1Char('/') + guidance_flags::UserGroup(user_id));
}

// Saves a session of that user with one organisation circle.
void SaveSessionOf(int user_id)
{
    QJsonObject membership = mwtest::Membership(5000 + user_id, 7);
    QJsonObject user = membership.value(QStringLiteral("user")).toObject();
    user.insert(QStringLiteral("id"), user_id);
    // `user` is a copy of the nested object, so the changed id has to be put back into the
    // membership.
    membership.insert(QStringLiteral("user"), user);
    ClearCurrentUserInfo();
    SaveCurrentUserInfo(QJsonArray{membership});
    QNetworkCookie session("sessionid", "guidance-test-session");
    // The expiry lies a day ahead, so the session stays valid for the whole test.
    session.setExpirationDate(QDateTime::currentDateTime().addDays(1));
    SaveSessionCookies({session});
}

QString CurrentTipName(const UserGuidancceForm* guidance)
{
    // The class name doubles as the tip's key in the flags, which lets the tests compare widgets
    // with stored names directly.
    return QString::fromLatin1(guidance->currentWidget()->metaObject()->className());
}

QStringList WaitingNames(const UserGuidancceForm* guidance)
{
    QStringList names;
    for (const QWidget* tip : guidance->WaitingList()) {
        names.append(QString::fromLatin1(tip->metaObject()->className()));
    }
    return names;
}

void PressKnow(UserGuidancceForm* guidance)
{
    // Searches only inside the current page, so the click reaches the tip on screen and not a
    // waiting one. A tip must be showing.
    QTest::mouseClick(guidance->currentWidget()->findChild<QPushButton*>(QStringLiteral("know_push_button_")),
                      Qt::LeftButton);
}

// The order counts: it is compared with the waiting list and also gives the tip expected after
// each press.
const QStringList kStartupTips = {QStringLiteral("CoreFunctionTipForm"), QStringLiteral("DropDownTipForm"),
                                  QStringLiteral("OrgManagementTipForm"),
                                  QStringLiteral("GroupManagementTipForm"),
                                  QStringLiteral("CreateGroupTipForm")};

// The log check in NewUserIsGuidedOnce has this number written out in its text, so change both
// together.
constexpr int kNewUser = 4301;
constexpr int kSecondUser = 4302;

}  // namespace

void GuidanceTest::initTestCase()
{
    mwtest::StartClientServices();
    platform_ = vltest::StartClientPlatform();
    QVERIFY(platform_);
}

void GuidanceTest::init()
{
    MessageBoxForm::ResetSeam();
    platform_->Reset();
    // Tests close their last window while the program has to go on to the next test.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    mwtest::SetListReplies(platform_.get(), mwtest::Memberships({7}), QJsonArray{mwtest::Favo(101, 71, 7)});
}

void GuidanceTest::cleanup()
{
    // Drops the registered window, so the next test doesn't begin with a pointer to this one's.
    WidgetAccessHelper::instance()->SetMainForm(nullptr);
}

void GuidanceTest::NewUserIsGuidedOnce()
{
    // Flags from an earlier run may still be in the settings, and the first block needs a user
    // without any.
    ForgetFlags(kNewUser);
    ForgetFlags(kSecondUser);
    SaveSessionOf(kNewUser);
    {
        // The block ends the window's life before the next start, as a restart of the program
        // would.
        const std::unique_ptr<MainForm> window = mwtest::OpenMainWindow();
        QVERIFY(window);
        UserGuidancceForm* guidance = window->user_guidance_form();
        // Every tip starts at 1; the five start-up tips wait in the order asked.
        QMap<QString, int> flags = Flags(kNewUser);
        QCOMPARE(flags.size(), 12);
        for (const QString& tip : guidance_flags::kTipNames) {
            QCOMPARE(flags.value(tip), 1);
        }
        QVERIFY(guidance->isVisible());
        QCOMPARE(guidance->geometry(), QRect(QPoint(0, 0), window->size()));
        // The tip on screen stays in the waiting list until it is dismissed, so all five are
        // listed while the first one shows.
        QCOMPARE(WaitingNames(guidance), kStartupTips);

        for (int i = 0; i < kStartupTips.size(); ++i) {
            QCOMPARE(CurrentTipName(guidance), kStartupTips[i]);
            QVERIFY(guidance->currentWidget()->isVisible());
            // Only the tip on screen holds its picture, decoded once it shows.
            auto* shown = qobject_cast<TipForm*>(guidance->currentWidget());
            // The picture arrives some time after the tip shows, hence the wait. The loop below
            // then checks that no other page holds one.
            QTRY_VERIFY_WITH_TIMEOUT(shown->HasPicture(), 20000);
            for (int page = 0; page < guidance->count(); ++page) {
                auto* tip = qobject_cast<TipForm*>(guidance->widget(page));
                QCOMPARE(tip->HasPicture(), tip == shown);
            }
            QVERIFY(
                !mwtest::SaveScreenshot(window.get(), QStringLiteral("tip_%1_scale_1").arg(kStartupTips[i]))
                     .isEmpty());
            PressKnow(guidance);
            // A dismissed tip lets its picture go.
            QVERIFY(!shown->HasPicture());
            QCOMPARE(Flags(kNewUser).value(kStartupTips[i]), 0);
            // Visible after the first four presses and hidden after the fifth, when nothing waits
            // any more.
            QCOMPARE(guidance->isVisible(), i + 1 < kStartupTips.size());
        }
        flags = Flags(kNewUser);
        for (const QString& tip : guidance_flags::kTipNames) {
            // The five start-up tips are now 0. The other seven were never asked for and keep
            // their 1.
            QCOMPARE(flags.value(tip), kStartupTips.contains(tip) ? 0 : 1);
        }
    }

    // A second start shows none of them.
    {
        // Capturing starts before the window opens, because the messages counted below are written
        // while it starts.
        vltest::LogCapture log;
        const std::unique_ptr<MainForm> window = mwtest::OpenMainWindow();
        QVERIFY(window);
        QVERIFY(!window->user_guidance_form()->isVisible());
        // One skip for each of the five start-up tips.
        QCOMPARE(log.Count(QStringLiteral("skip user guidance")), 5);
        QCOMPARE(log.Count(QStringLiteral("user info exists  user_4301")), 1);
    }

    // Another user of this computer is guided again; the first keeps theirs.
    const QMap<QString, int> first_user = Flags(kNewUser);
    SaveSessionOf(kSecondUser);
    {
        const std::unique_ptr<MainForm> window = mwtest::OpenMainWindow();
        QVERIFY(window);
        QVERIFY(window->user_guidance_form()->isVisible());
        QCOMPARE(WaitingNames(window->user_guidance_form()), kStartupTips);
    }
    // The whole map is compared, so a changed, added or lost key of the first user would show.
    QCOMPARE(Flags(kNewUser), first_user);
}

void GuidanceTest::LogoutLeavesTheFlags()
{
    SaveSessionOf(kNewUser);
    guidance_flags::WriteDefaultsIfMissing(kNewUser);
    // One dismissed tip among the defaults makes the flags uneven. Log-out could then neither
    // reset nor remove them without the comparison at the end noticing.
    guidance_flags::Dismiss(kNewUser, QStringLiteral("BackwardTipForm"));
    const QMap<QString, int> before = Flags(kNewUser);
    // Log-out deletes the window.
    auto* window = new MainForm;
    // Turns null when the window is deleted, which is how the test sees that the log-out has
    // finished.
    QPointer<MainForm> guard(window);
    WidgetAccessHelper::instance()->SetMainForm(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    platform_->SetJsonReply(QStringLiteral("GET"), QStringLiteral("/api-auth/logout/"), 200, QJsonObject());
    // The answer must be ready before the log-out asks its question.
    MessageBoxForm::SetNextAnswer(1);
    window->top_widget()->OnLogoutActionTriggered();
    QTRY_VERIFY_WITH_TIMEOUT(!guard, 20000);
    QCOMPARE(GetCurrentUserInfo().id, 0);
    QCOMPARE(Flags(kNewUser), before);
    // The log-out leaves a login window behind that nobody else here deletes.
    delete WidgetAccessHelper::instance()->GetLoginForm();
}

void GuidanceTest::Queue_data()
{
    QTest::addColumn<QStringList>("asked");      // show requests, in order; "-" presses the know button
    QTest::addColumn<QStringList>("dismissed");  // tips stored with 0 before
    QTest::addColumn<QStringList>("shown");      // the tip on screen after each press, "" when hidden
    // The first press dismisses BackwardTipForm and brings up FullScreenTipForm. The second leaves
    // nothing waiting, so the form hides and "" is recorded.
    QTest::newRow("a tip asked while another shows waits behind it")
        << QStringList{"BackwardTipForm", "FullScreenTipForm", "-", "-"} << QStringList()
        << QStringList{"FullScreenTipForm", ""};
    // Equal requests are not merged: the second one was queued while the flag was still 1, and the
    // first press doesn't remove it.
    QTest::newRow("a tip asked twice shows twice")
        << QStringList{"BackwardTipForm", "BackwardTipForm", "-", "-"} << QStringList()
        << QStringList{"BackwardTipForm", ""};
    QTest::newRow("a dismissed tip is skipped, the other still shows")
        << QStringList{"FullScreenTipForm", "SwitchPageTipForm", "-"} << QStringList{"FullScreenTipForm"}
        << QStringList{""};
    QTest::newRow("once dismissed, never again")
        << QStringList{"BackwardTipForm", "-", "BackwardTipForm"} << QStringList() << QStringList{""};
}

void GuidanceTest::Queue()
{
    QFETCH(QStringList, asked);
    QFETCH(QStringList, dismissed);
    QFETCH(QStringList, shown);
    ForgetFlags(kNewUser);
    SaveSessionOf(kNewUser);
    QWidget window;
    window.resize(1400, 800);
    // Declared after `window`, so it is destroyed first and leaves its parent before the parent
    // deletes its children.
    UserGuidancceForm guidance(&window);
    // A child hidden explicitly stays hidden when its parent is shown, so only a requested tip can
    // bring it up.
    guidance.hide();
    for (const QString& tip : dismissed) {
        // Must follow the form's construction. A flag stored earlier would make the group
        // non-empty, the defaults would not be written, and every other tip would read as
        // dismissed.
        guidance_flags::Dismiss(kNewUser, tip);
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QStringList seen;
    for (const QString& step : asked) {
        if (step == QLatin1String("-")) {
            PressKnow(&guidance);
            // Visibility also needs the parent on screen, which is why the window is shown first.
            // The null string compares equal to the "" of the rows.
            seen.append(guidance.isVisible() ? CurrentTipName(&guidance) : QString());
        } else {
            // Emits the signal by name, so "BackwardTipForm" becomes ShowBackwardTipForm. The call
            // returns false when there is no such signal, which catches a mistyped row.
            QVERIFY(QMetaObject::invokeMethod(SignalForwarder::instance(),
                                              qPrintable(QStringLiteral("Show") + step)));
        }
    }
    QCOMPARE(seen, shown);
    // Tips nobody asks for keep the 1 written at the start.
    QCOMPARE(Flags(kNewUser).value(QStringLiteral("GroupListTipForm")), 1);
    QCOMPARE(Flags(kNewUser).value(QStringLiteral("OpenVideoTipForm")), 1);
    // Closing with nothing waiting changes nothing.
    guidance.CloseCurrentTipForm();
    QVERIFY(!guidance.isVisible());
}

void GuidanceTest::PartialFlagsStayPartial()
{
    ForgetFlags(kNewUser);
    SaveSessionOf(kNewUser);
    // Stored before the form exists, so the form finds one key and leaves the group as it is.
    guidance_flags::Dismiss(kNewUser, QStringLiteral("CoreFunctionTipForm"));
    QWidget window;
    window.resize(1400, 800);
    UserGuidancceForm guidance(&window);
    // Defaults are written only into an empty sub-group; a missing key reads 0.
    QCOMPARE(Flags(kNewUser).size(), 1);
    // This tip has no key and so reads 0, which keeps it out of the waiting list.
    emit SignalForwarder::instance()->ShowBackwardTipForm();
    QVERIFY(guidance.WaitingList().isEmpty());
}
