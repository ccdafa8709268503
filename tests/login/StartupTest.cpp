/*
 * Calls ShowFirstWindow in this process with a session prepared in the settings, then checks which
 * window came, what was requested and what was saved. Cases look twice: at once, to see what
 * ShowFirstWindow did by itself, and by polling, to see what the server's answer led to. A session
 * refused by the local checks must give the login window before the call returns, while a usable
 * one shows nothing until the organisation list is answered or the wait runs out. ResetClient runs
 * before each case because settings and platform are shared by them.
 */
#include "StartupTest.h"

#include "LoginTestSupport.h"
#include "app/FirstWindow.h"
#include "login/LoginForm.h"
#include "model/VLOrganization.h"
#include "model/VLUserInfo.h"
#include "session/SecretStore.h"
#include "widgets/WidgetAccessHelper.h"

#include <QJsonObject>
#include <QSettings>
#include <QTest>

using namespace logintest;

namespace {

const QString kOrgListPath = QStringLiteral("/kqorg-mine-organization/");

// A session as an earlier run left it in the settings.
void SaveSession(int id, const QString& sessionid, const QDateTime& expiry)
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("userinfo"));
    settings.setValue(QStringLiteral("id"), id);
    // Nickname and organisation 202 differ on purpose from the demo platform's 林晓 and 201, so a
    // case can tell saved values from those the reply brought.
    settings.setValue(QStringLiteral("nickname"), QStringLiteral("旧昵称"));
    settings.setValue(QStringLiteral("expiration_date"), expiry);
    VLOrganization organization;
    organization.id = 202;
    organization.name = QStringLiteral("星河实验学校");
    // The organisation is stored as one value of a custom type, which QSettings can do only when
    // the type's stream operators are known to Qt's meta-type system.
    settings.setValue(QStringLiteral("organization"), QVariant::fromValue(organization));
    secret_store::Write(settings, QStringLiteral("sessionid"), sessionid);
    secret_store::Write(settings, QStringLiteral("csrftoken"), QStringLiteral("saved-csrf-token"));
}

}  // namespace

void StartupTest::initTestCase()
{
    PrepareApplication();
    platform_ = vltest::StartDemoClientPlatform();
    // When this fails QtTest runs none of the cases, so they can use platform_ without testing it.
    QVERIFY(platform_);
}

void StartupTest::cleanupTestCase()
{
    // ResetClient uses the platform, so it has to come before the platform is released.
    ResetClient(platform_.get());
    platform_.reset();
}

void StartupTest::init()
{
    ResetClient(platform_.get());
}

void StartupTest::SessionThatCannotLogInShowsTheLoginWindowAtOnce_data()
{
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("sessionid");
    QTest::addColumn<QDateTime>("expiry");
    // Each row after the first spoils one part of a session that is otherwise good: the id, the
    // session id, or the expiry, either a second past or not a valid date. So every reason to
    // refuse a session is tested alone.
    const QDateTime tomorrow = QDateTime::currentDateTime().addDays(1);
    QTest::newRow("first run") << false << 0 << QString() << QDateTime();
    QTest::newRow("user id 0") << true << 0 << DemoSessionId(1001) << tomorrow;
    QTest::newRow("no session id") << true << 1001 << QString() << tomorrow;
    QTest::newRow("expired") << true << 1001 << DemoSessionId(1001)
                             << QDateTime::currentDateTime().addSecs(-1);
    QTest::newRow("no expiry") << true << 1001 << DemoSessionId(1001) << QDateTime();
}

void StartupTest::SessionThatCannotLogInShowsTheLoginWindowAtOnce()
{
    QFETCH(bool, saved);
    QFETCH(int, id);
    QFETCH(QString, sessionid);
    QFETCH(QDateTime, expiry);
    if (saved) {
        SaveSession(id, sessionid, expiry);
    }
    ShowFirstWindow();
    // Not polled: the login window has to exist when ShowFirstWindow returns, without any answer
    // from the server.
    QCOMPARE(LoginForms().size(), 1);
    LoginForm* form = LoginForms().value(0);
    QCOMPARE(WidgetAccessHelper::instance()->GetLoginForm(), form);
    QVERIFY(form->isVisible());
    QVERIFY(form->isMaximized());
    QVERIFY(WidgetAccessHelper::instance()->GetMainForm() == nullptr);
    // The window asks for its QR code; the organisation list is not asked for.
    QVERIFY(WaitForRequests(platform_.get(), QStringLiteral("/kqqrcode-login/")));
    QCOMPARE(RequestCount(platform_.get(), kOrgListPath), 0);
}

void StartupTest::ValidSessionLogsInWithoutTheLoginWindow()
{
    SaveSession(1001, DemoSessionId(1001), QDateTime::currentDateTime().addDays(3));
    {
        // Puts a circle list into the cache, so that the check at the end can tell a kept cache
        // from a cleared one.
        QSettings settings;
        settings.setValue(QStringLiteral("org_group_list/group_list"), QStringLiteral("[]"));
    }
    // A start value that the settings do not hold: if it is still there at the end, the watch
    // below did not run.
    QString cache_at_show = QStringLiteral("not seen");
    QVariantMap saved_at_show;
    // Set up before ShowFirstWindow, the watch copies the settings at the moment the main window
    // shows. Reading them afterwards could not tell whether they were saved before or after that
    // moment.
    MainFormShowWatch watch([&]() {
        cache_at_show = QSettings().value(QStringLiteral("org_group_list/group_list")).toString();
        saved_at_show = SavedUserInfo();
    });
    ShowFirstWindow();
    // Nothing shows until the server has answered.
    QVERIFY(LoginForms().isEmpty());
    QVERIFY(MainForms().isEmpty());
    QVERIFY(WaitForRequests(platform_.get(), kOrgListPath));
    const QString cookie = platform_->Requests(kOrgListPath)[0].headers.value(QStringLiteral("cookie"));
    QCOMPARE(CookieValue(cookie, QStringLiteral("sessionid")), DemoSessionId(1001));
    QCOMPARE(CookieValue(cookie, QStringLiteral("csrftoken")), QStringLiteral("saved-csrf-token"));

    // The reply replaces the saved user and organisation, and the real-time
    // client connects with the saved session id.
    QTRY_COMPARE_WITH_TIMEOUT(platform_->Handshakes(QStringLiteral("/chat")).size(), 1, 20000);
    const QString handshake =
        platform_->Handshakes(QStringLiteral("/chat"))[0].value(QStringLiteral("cookie"));
    QCOMPARE(CookieValue(handshake, QStringLiteral("sessionid")), DemoSessionId(1001));
    QCOMPARE(CookieValue(handshake, QStringLiteral("userid")), QStringLiteral("1001"));
    QCOMPARE(MainForms().size(), 1);
    QVERIFY(MainForms()[0]->isMaximized());
    QCOMPARE(WidgetAccessHelper::instance()->GetMainForm(), MainForms()[0]);
    // Without this the values copied by the watch would be just their start values.
    QVERIFY(watch.Fired());
    // Saved before the main window showed.
    QCOMPARE(saved_at_show.value(QStringLiteral("nickname")).toString(), QStringLiteral("林晓"));
    QCOMPARE(saved_at_show.value(QStringLiteral("organization")).value<VLOrganization>().id, 201);
    QCOMPARE(saved_at_show.value(QStringLiteral("sessionid")).toString(), DemoSessionId(1001));
    // An automatic login keeps the circle lists' cache.
    QCOMPARE(cache_at_show, QStringLiteral("[]"));
    QVERIFY(LoginForms().isEmpty());
    // The whole login went by without a login window asking for its code.
    QCOMPARE(RequestCount(platform_.get(), QStringLiteral("/kqqrcode-login/")), 0);
}

void StartupTest::FailedAutomaticLoginShowsTheLoginWindow_data()
{
    // Status 0 in a row means that no reply is set and the demo platform answers by itself.
    QTest::addColumn<QString>("sessionid");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("empty list") << DemoSessionId(1001) << 200 << QByteArray("[]");
    QTest::newRow("not a list") << DemoSessionId(1001) << 200 << QByteArray(R"({"detail":"ok"})");
    QTest::newRow("server error") << DemoSessionId(1001) << 502 << QByteArray("<html></html>");
    // A list that cannot be read tells the user no more than an empty one:
    // the login window opens, as after any failed automatic login.
    QTest::newRow("not JSON") << DemoSessionId(1001) << 200 << QByteArray("<html></html>");
    // The text ends in the middle of the user's id, so the JSON parser meets the end of the input
    // inside an object.
    QTest::newRow("cut short") << DemoSessionId(1001) << 200 << QByteArray(R"([{"id":1,"user":{"id":10)");
    // The byte 0xff cannot occur in UTF-8, so the nickname is invalid although the brackets and
    // quotes around it are well formed.
    QTest::newRow("not UTF-8") << DemoSessionId(1001) << 200
                               << QByteArray("[{\"id\":1,\"user\":{\"nickname\":\"\xe9\xff\"}}]");
    QTest::newRow("a redirect instead of the list") << DemoSessionId(1001) << 302 << QByteArray();
    // 20971520 bytes of 0xfe, to see that a very large useless answer ends in the login window
    // like a small one.
    QTest::newRow("20 MiB of garbage") << DemoSessionId(1001) << 200 << QByteArray(20 * 1024 * 1024, '\xfe');
    // The demo platform refuses a session it does not know.
    QTest::newRow("session no longer known") << QStringLiteral("ended-session") << 0 << QByteArray();
}

void StartupTest::FailedAutomaticLoginShowsTheLoginWindow()
{
    QFETCH(QString, sessionid);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    if (status != 0) {
        platform_->SetReply(QStringLiteral("GET"), kOrgListPath, status, body);
    }
    // Three days of validity let the session pass the local checks, so only the server's answer
    // decides the row.
    SaveSession(1001, sessionid, QDateTime::currentDateTime().addDays(3));
    ShowFirstWindow();
    QVERIFY(LoginForms().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(LoginForms().size(), 1, 20000);
    QVERIFY(LoginForms()[0]->isMaximized());
    QCOMPARE(WidgetAccessHelper::instance()->GetLoginForm(), LoginForms()[0]);
    QVERIFY(WidgetAccessHelper::instance()->GetMainForm() == nullptr);
    // The failure stays silent: no text was shown in a box of type 1, and the user just meets the
    // login window.
    QVERIFY(ShownTexts(1).isEmpty());
    // The saved session is left as it was.
    const QVariantMap saved = SavedUserInfo();
    // The old nickname shows that a failed login wrote nothing over the saved user.
    QCOMPARE(saved.value(QStringLiteral("nickname")).toString(), QStringLiteral("旧昵称"));
    QCOMPARE(saved.value(QStringLiteral("sessionid")).toString(), sessionid);
    QCOMPARE(platform_->Handshakes(QStringLiteral("/chat")).size(), 0);
}

void StartupTest::SilentServerStillLeadsToTheLoginWindow()
{
    // Start-up shows nothing while it waits, so it waits a bounded time.
    QJsonObject hang{{QStringLiteral("method"), QStringLiteral("GET")},
                     {QStringLiteral("path"), kOrgListPath},
                     {QStringLiteral("hang"), true}};
    platform_->Control(QStringLiteral("POST"), QStringLiteral("/replies"), hang);
    SaveSession(1001, DemoSessionId(1001), QDateTime::currentDateTime().addDays(3));
    // Called before ShowFirstWindow so that the login started there already runs with the shorter
    // limit and ends within the 20 seconds polled below.
    ShortenLoginRoadBound();
    ShowFirstWindow();
    QVERIFY(WaitForRequests(platform_.get(), kOrgListPath));
    // The request has arrived and still no window shows: the login window must come from the end
    // of the wait, not from the start of it.
    QVERIFY(LoginForms().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(LoginForms().size(), 1, 20000);
    QVERIFY(MainForms().isEmpty());
    // Running out of time does not discard the session.
    QCOMPARE(SavedUserInfo().value(QStringLiteral("sessionid")).toString(), DemoSessionId(1001));
}
