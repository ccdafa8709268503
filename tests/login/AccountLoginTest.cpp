/*
 * Drives the account page of the login window against a local demo platform and checks both ends:
 * windows, toasts and saved user information on the client, requests and real-time handshakes on
 * the platform. A login fetches the login form and the real user name, posts the credentials and
 * ends with the organisation list; the failure tests mostly script a reply for one of these steps
 * and check that the login stops there. All tests share one platform and count from zero, so they
 * depend on the reset before each of them. Logins run asynchronously, so every click on the login
 * button is followed by a polling wait.
 */
#include "AccountLoginTest.h"

#include "LoginTestSupport.h"
#include "login/LoginForm.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/WidgetAccessHelper.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>

using namespace logintest;
using namespace vltest;

namespace {

// The requests of a login, used both to script replies and to count what arrived. GET and POST
// share the login path, so a test that means one of them must look at the method too.
const QString kLoginPath = QStringLiteral("/api-auth/login/");
const QString kRealUsernamePath = QStringLiteral("/kqget-real-username/");
const QString kOrgListPath = QStringLiteral("/kqorg-mine-organization/");

}  // namespace

void AccountLoginTest::initTestCase()
{
    PrepareApplication();
    platform_ = vltest::StartDemoClientPlatform();
    QVERIFY(platform_);
}

void AccountLoginTest::cleanupTestCase()
{
    // The reset is handed the platform, so it has to run before the platform is released.
    ResetClient(platform_.get());
    platform_.reset();
}

// QTest calls this before every data row as well. The checks on exact counts rest on it: each of
// the three rows of LoginCompletesWithTheRealUserName expects exactly two login requests and one
// main window.
void AccountLoginTest::init()
{
    ResetClient(platform_.get());
}

// Opens the login window, switches it to the account page and types both fields, but leaves the
// login button to the caller, who may first read its state or shorten the time limit. Returns null
// when no window opened, so callers check the result before using it.
LoginForm* AccountLoginTest::AccountPage(const QString& account, const QString& password)
{
    LoginForm* form = OpenLoginWindow();
    if (!form) {
        return nullptr;
    }
    QTest::mouseClick(Button(form, "switch_button_"), Qt::LeftButton);
    Type(Edit(form, "account_line_edit_"), account);
    Type(Edit(form, "password_line_edit_"), password);
    return form;
}

void AccountLoginTest::LoginButtonNeedsAnAccountAndSixCharacters_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("enabled");
    // This row and the next differ by one character and so pin the lower limit: five leave the
    // button disabled, six enable it.
    QTest::newRow("five characters") << "a"
                                     << "12345" << false;
    QTest::newRow("six characters") << "a"
                                    << "123456" << true;
    QTest::newRow("no account") << ""
                                << "123456" << false;
    // Six spaces enable the button, so the password is measured without trimming.
    QTest::newRow("blanks count as typed") << "a"
                                           << "      " << true;
}

void AccountLoginTest::LoginButtonNeedsAnAccountAndSixCharacters()
{
    QFETCH(QString, account);
    QFETCH(QString, password);
    QFETCH(bool, enabled);
    LoginForm* form = AccountPage(account, password);
    QVERIFY(form);
    QCOMPARE(Button(form, "login_button_")->isEnabled(), enabled);
    // The fields hold at most 32 and 16 characters.
    QCOMPARE(Edit(form, "account_line_edit_")->maxLength(), 32);
    QCOMPARE(Edit(form, "password_line_edit_")->maxLength(), 16);
    QCOMPARE(Edit(form, "password_line_edit_")->echoMode(), QLineEdit::Password);
}

// Three ways to name the same user. Whichever is typed goes to the user name look-up unchanged,
// and each must end as "demo" in the posted form.
void AccountLoginTest::LoginCompletesWithTheRealUserName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("user name") << "demo";
    QTest::newRow("phone number") << "13800138000";
    QTest::newRow("e-mail address") << "demo@velora.test";
}

void AccountLoginTest::LoginCompletesWithTheRealUserName()
{
    QFETCH(QString, typed);
    {
        // Puts two entries into the cache, so that an empty group later proves the login cleared
        // it. The block ends the settings object, which writes the entries out before the login
        // starts.
        QSettings settings;
        settings.setValue(QStringLiteral("org_group_list/organization_list"), QStringLiteral("[]"));
        settings.setValue(QStringLiteral("org_group_list/group_list"), QStringLiteral("[]"));
    }
    // The pointer turns null when the window is deleted, which is how the wait below recognises a
    // completed login.
    QPointer<LoginForm> form = AccountPage(typed, QStringLiteral("demo123456"));
    QVERIFY(form);
    // What the completion has done by the time the main window shows.
    QStringList cache_keys{QStringLiteral("not seen")};
    QVariantMap saved_at_show;
    // The snapshot is taken inside the callback because a look after the wait would come too late.
    // The "not seen" entry keeps a watch that never fired from passing as an emptied cache.
    MainFormShowWatch watch([&]() {
        QSettings settings;
        settings.beginGroup(QStringLiteral("org_group_list"));
        cache_keys = settings.childKeys();
        saved_at_show = SavedUserInfo();
    });
    QTest::mouseClick(Button(form, "login_button_"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!form, 20000);
    QVERIFY(LoginForms().isEmpty());
    QCOMPARE(MainForms().size(), 1);
    QWidget* main_form = MainForms()[0];
    QVERIFY(main_form->isVisible());
    QVERIFY(main_form->isMaximized());
    QCOMPARE(WidgetAccessHelper::instance()->GetMainForm(), main_form);
    // The session is saved and the circle lists' cache emptied before the
    // main window shows (it then fills the cache itself).
    QVERIFY(watch.Fired());
    QCOMPARE(cache_keys, QStringList());
    QCOMPARE(saved_at_show.value(QStringLiteral("sessionid")).toString(), DemoSessionId(1001));

    // Two requests go to the login path: the GET brings the token cookie, the POST sends the
    // credentials.
    const QList<vltest::ReceivedRequest> logins = platform_->Requests(kLoginPath);
    QCOMPARE(logins.size(), 2);
    QCOMPARE(logins[0].method, QStringLiteral("GET"));
    QCOMPARE(logins[1].method, QStringLiteral("POST"));
    const QList<vltest::ReceivedRequest> real_names = platform_->Requests(kRealUsernamePath);
    QCOMPARE(real_names.size(), 1);
    QCOMPARE(real_names[0].QueryItem(QStringLiteral("inputUsername")), typed);
    // The form carries the real user name, the password as typed and the
    // page to go to; the token header matches the cookie it came with.
    const QByteArray body = logins[1].body;
    // The name must be the whole value, so it is either followed by the next field or ends the
    // body. An unresolved "demo" with an e-mail domain behind it would match neither.
    QVERIFY2(body.contains("username=demo&") || body.endsWith("username=demo"), body);
    QVERIFY2(body.contains("password=demo123456"), body);
    // The target path is form-encoded, each slash as %2F.
    QVERIFY2(body.contains("next=%2Fkqorg-mine-organization%2F"), body);
    const QString csrf =
        CookieValue(logins[1].headers.value(QStringLiteral("cookie")), QStringLiteral("csrftoken"));
    QVERIFY(!csrf.isEmpty());
    QCOMPARE(logins[1].headers.value(QStringLiteral("x-csrftoken")), csrf);

    const QVariantMap saved = SavedUserInfo();
    QCOMPARE(saved.value(QStringLiteral("id")).toInt(), 1001);
    QCOMPARE(saved.value(QStringLiteral("nickname")).toString(), QStringLiteral("林晓"));
    QCOMPARE(saved.value(QStringLiteral("sessionid")).toString(), DemoSessionId(1001));
    QVERIFY(!saved.value(QStringLiteral("csrftoken")).toString().isEmpty());
    // The session cookie lives two weeks.
    const QDateTime expiry = saved.value(QStringLiteral("expiration_date")).toDateTime();
    // Compares with thirteen days, one less than the lifetime, so the time the test itself takes
    // cannot make it fail.
    QVERIFY(expiry > QDateTime::currentDateTime().addDays(13));
    QVERIFY(saved.contains(QStringLiteral("organization")));
    QVERIFY(saved.contains(QStringLiteral("org_member")));

    // The real-time client connects with the user and the session.
    QTRY_COMPARE_WITH_TIMEOUT(platform_->Handshakes(QStringLiteral("/chat")).size(), 1, 20000);
    const QString cookie =
        platform_->Handshakes(QStringLiteral("/chat")).value(0).value(QStringLiteral("cookie"));
    QCOMPARE(CookieValue(cookie, QStringLiteral("userid")), QStringLiteral("1001"));
    QCOMPARE(CookieValue(cookie, QStringLiteral("sessionid")), DemoSessionId(1001));
}

// No reply is scripted here; the demo platform itself refuses the password. The account stays for
// another try, the emptied password field disables the button again, and the organisation list is
// not requested.
void AccountLoginTest::WrongPasswordClearsOnlyThePassword()
{
    LoginForm* form = AccountPage(QStringLiteral("demo"), QStringLiteral("wrong-password"));
    QVERIFY(form);
    QTest::mouseClick(Button(form, "login_button_"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(ShownTexts(1), QStringList{QStringLiteral("账号或密码错误，请重新尝试")},
                              20000);
    QCOMPARE(Edit(form, "password_line_edit_")->text(), QString());
    QCOMPARE(Edit(form, "account_line_edit_")->text(), QStringLiteral("demo"));
    QVERIFY(!Button(form, "login_button_")->isEnabled());
    QVERIFY(form->isVisible());
    QVERIFY(SavedUserInfo().isEmpty());
    QCOMPARE(RequestCount(platform_.get(), kOrgListPath), 0);
}

// A redirect is followed only when it resolves to the platform's own scheme, host and port,
// whether written as a full address or as a path.
void AccountLoginTest::RedirectTargetIsResolvedOnTheApiHost_data()
{
    QTest::addColumn<QString>("location");  // "<origin>" and "<port>" are replaced
    QTest::addColumn<bool>("followed");
    QTest::newRow("absolute") << "<origin>/kqorg-mine-organization/" << true;
    QTest::newRow("relative to the root") << "/kqorg-mine-organization/" << true;
    // Resolved against /api-auth/login/, the two steps up reach the root, which gives
    // /kqorg-mine-organization/.
    QTest::newRow("relative to the login form") << "../../kqorg-mine-organization/" << true;
    // Without a scheme the address takes that of the login request. The port is the platform's
    // too, so the host name alone makes the difference.
    QTest::newRow("another host, same scheme") << "//localhost:<port>/kqorg-mine-organization/" << false;
    QTest::newRow("foreign site") << "https://evil.example/kqorg-mine-organization/" << false;
    QTest::newRow("plain http") << "http://127.0.0.1:<port>/kqorg-mine-organization/" << false;
}

// The scripted reply sets a session cookie in every row, the refused ones included, so the
// location alone decides the outcome. A followed redirect shows as a request for the organisation
// list, a refused one as the failure toast with no such request.
void AccountLoginTest::RedirectTargetIsResolvedOnTheApiHost()
{
    QFETCH(QString, location);
    QFETCH(bool, followed);
    // The failure's toast closes at once; the seam still records it.
    MessageBoxForm::SetNextAnswer(1);
    // The address is known only once the platform runs, so the data rows carry placeholders that
    // are filled in here.
    location.replace(QLatin1String("<origin>"), platform_->Origin());
    location.replace(QLatin1String("<port>"), QString::number(platform_->Port()));
    // A successful login as the platform answers it, but with this Location.
    platform_->SetReply(QStringLiteral("POST"), kLoginPath, 302, QByteArray(),
                        {{QStringLiteral("Location"), location},
                         {QStringLiteral("Set-Cookie"),
                          QStringLiteral("sessionid=") + DemoSessionId(1001) + QStringLiteral("; Path=/")}});
    QPointer<LoginForm> form = AccountPage(QStringLiteral("demo"), QStringLiteral("demo123456"));
    QVERIFY(form);
    QTest::mouseClick(Button(form, "login_button_"), Qt::LeftButton);
    if (followed) {
        QTRY_VERIFY_WITH_TIMEOUT(!form, 20000);
        QCOMPARE(MainForms().size(), 1);
        const QList<vltest::ReceivedRequest> lists = platform_->Requests(kOrgListPath);
        QVERIFY(!lists.isEmpty());
        // The list is requested exactly as the location names it, with no query added.
        QCOMPARE(lists[0].raw_query, QString());
        QCOMPARE(SavedUserInfo().value(QStringLiteral("id")).toInt(), 1001);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(ShownTexts(1), QStringList{QStringLiteral("登录失败，请重新尝试！")},
                                  20000);
        QCOMPARE(RequestCount(platform_.get(), kOrgListPath), 0);
        QVERIFY(form->isVisible());
        QVERIFY(SavedUserInfo().isEmpty());
    }
}

// Each row replaces the reply to one request; the other requests are answered by the demo platform
// as usual. The last two columns hold the toast and whether the password field ends up empty.
void AccountLoginTest::FailuresAlongTheRoad_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("location");  // the reply's Location header; empty: none
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("password_cleared");

    const QString failed = QStringLiteral("登录失败，请重新尝试！");
    const QByteArray detail = R"({"detail":"服务器错误"})";
    QTest::newRow("no CSRF cookie") << "GET" << kLoginPath << 500 << detail << QString() << failed << false;
    QTest::newRow("login form refused")
        << "POST" << kLoginPath << 403 << detail << QString() << failed << false;
    QTest::newRow("organisation list fails")
        << "GET" << kOrgListPath << 500 << detail << QString() << failed << false;
    // An empty list is a valid answer and gets a text of its own, unlike a list that cannot be
    // fetched or read.
    QTest::newRow("no organisation") << "GET" << kOrgListPath << 200 << QByteArray("[]") << QString()
                                     << "非机构用户无法登录使用企业版" << false;
    // The server answered at once, but with nothing the road can use: the
    // login failed (the network is fine), and what the user typed stays,
    // but for the password after a failed user-name look-up.
    QTest::newRow("real user name unavailable")
        << "GET" << kRealUsernamePath << 500 << detail << QString() << failed << true;
    QTest::newRow("real user name not JSON")
        << "GET" << kRealUsernamePath << 200 << QByteArray("<html></html>") << QString() << failed << false;
    QTest::newRow("organisation list not JSON")
        << "GET" << kOrgListPath << 200 << QByteArray("<html></html>") << QString() << failed << false;
    // The text breaks off inside a string, as when a transfer ends early.
    QTest::newRow("organisation list cut short")
        << "GET" << kOrgListPath << 200 << QByteArray(R"([{"id":1,"user":{"id":1001,"nick)") << QString()
        << failed << false;
    // Well-formed JSON except for the bytes in the name; 0xFF occurs nowhere in UTF-8.
    QTest::newRow("organisation list not UTF-8")
        << "GET" << kOrgListPath << 200 << QByteArray("[{\"id\":1,\"name\":\"\xe9\xff\"}]") << QString()
        << failed << false;
    // Valid JSON with status 200, but an object where the client needs an array.
    QTest::newRow("organisation list not a list")
        << "GET" << kOrgListPath << 200 << QByteArray(R"({"detail":"请稍后"})") << QString() << failed
        << false;
    // The bytes are computed, not random, so each run sends the same ones. The i >> 8 term keeps
    // the blocks of 256 from being equal: byte 0 is 0 and byte 256 is 1. The product overflows for
    // large i, which is well defined for unsigned numbers and leaves the low byte as it should be.
    QByteArray garbage(20 * 1024 * 1024, '\0');
    for (quint32 i = 0; i < quint32(garbage.size()); ++i) {
        garbage[int(i)] = char((i * 7919u + (i >> 8)) & 0xffu);
    }
    QTest::newRow("organisation list of 20 MiB of garbage")
        << "GET" << kOrgListPath << 200 << garbage << QString() << failed << false;
    // The list sends the client back to the login form, which sent it to the list.
    QTest::newRow("organisation list redirects back to the login")
        << "GET" << kOrgListPath << 302 << QByteArray()
        << QStringLiteral("/api-auth/login/?next=/kqorg-mine-organization/") << failed << false;
}

// Scripts the row's reply, logs in and compares what is left. A row for the organisation list
// allows exactly one request for it, so a client that retried, or circled between the list and the
// login form in the redirect row, would fail the count.
void AccountLoginTest::FailuresAlongTheRoad()
{
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, location);
    QFETCH(QString, toast);
    QFETCH(bool, password_cleared);
    // The failure's toast closes at once; the seam still records it.
    MessageBoxForm::SetNextAnswer(1);

    // Stays empty for rows without a location, so their replies carry no Location header.
    QMap<QString, QString> headers;
    if (!location.isEmpty()) {
        headers.insert(QStringLiteral("Location"), location);
    }
    platform_->SetReply(method, path, status, body, headers);
    LoginForm* form = AccountPage(QStringLiteral("demo"), QStringLiteral("demo123456"));
    QVERIFY(form);
    QTest::mouseClick(Button(form, "login_button_"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(ShownTexts(1), QStringList{toast}, 20000);
    QCOMPARE(Edit(form, "password_line_edit_")->text().isEmpty(), password_cleared);
    // The road ended where it failed.
    QCOMPARE(RequestCount(platform_.get(), kOrgListPath), path == kOrgListPath ? 1 : 0);
    QCOMPARE(Edit(form, "account_line_edit_")->text(), QStringLiteral("demo"));
    QVERIFY(form->isVisible());
    // The page is visible and enabled again, so the user can try once more without reopening the
    // window.
    QVERIFY(form->findChild<QWidget*>(QStringLiteral("account_page_"))->isVisible());
    QVERIFY(form->findChild<QWidget*>(QStringLiteral("account_page_"))->isEnabled());
    // Nothing is kept of a login that did not complete.
    QVERIFY(SavedUserInfo().isEmpty());
    QCOMPARE(platform_->Handshakes(QStringLiteral("/chat")).size(), 0);
}

// With a stall_after of -1 no reply comes at all; with 3 or 4 a reply begins but its body never
// ends. The client has to give up in both cases.
void AccountLoginTest::SilentServerEndsTheRoad_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("stall_after");
    QTest::addColumn<bool>("password_kept");
    QTest::newRow("CSRF cookie never comes") << "GET" << kLoginPath << -1 << true;
    // As for any failure of this request, the password is typed again.
    QTest::newRow("real user name never comes") << "GET" << kRealUsernamePath << -1 << false;
    QTest::newRow("real user name body never ends") << "GET" << kRealUsernamePath << 4 << false;
    QTest::newRow("login form never answered") << "POST" << kLoginPath << -1 << true;
    QTest::newRow("organisation list never comes") << "GET" << kOrgListPath << -1 << true;
    QTest::newRow("organisation list body never ends") << "GET" << kOrgListPath << 3 << true;
}

// Checks the three phases of a login that gets no answer: the page is locked after the click, it
// is still locked while the request hangs, and it is released with a toast when the client's own
// time limit ends the wait.
void AccountLoginTest::SilentServerEndsTheRoad()
{
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(int, stall_after);
    QFETCH(bool, password_kept);
    // The failure's toast closes at once; the seam still records it.
    MessageBoxForm::SetNextAnswer(1);

    platform_->SetHangingReply(method, path, stall_after, R"([{"id":1,"user":{"id":1001}}])");
    LoginForm* form = AccountPage(QStringLiteral("demo"), QStringLiteral("demo123456"));
    QVERIFY(form);
    // Shortened before the click, so the limit already applies to the login about to run and ends
    // it within the 20 seconds waited below.
    ShortenLoginRoadBound();
    QWidget* page = form->findChild<QWidget*>(QStringLiteral("account_page_"));
    QTest::mouseClick(Button(form, "login_button_"), Qt::LeftButton);
    // Busy while the road runs: the page takes no input.
    QVERIFY(!page->isEnabled());
    QVERIFY(!Button(form, "login_button_")->isEnabled());
    // Waits until the platform has received the hanging request, which shows that the login got as
    // far as this step. The method is compared because the login path receives both a GET and a
    // POST.
    QVERIFY(QTest::qWaitFor(
        [&]() {
            for (const vltest::ReceivedRequest& request : platform_->Requests(path)) {
                if (request.method == method) {
                    return true;
                }
            }
            return false;
        },
        20000));
    QVERIFY(!page->isEnabled());

    // The bound ends the road with the network failure text, and the form
    // is usable again.
    QTRY_COMPARE_WITH_TIMEOUT(ShownTexts(1), QStringList{QStringLiteral("请检查网络状态")}, 20000);
    QVERIFY(page->isEnabled());
    QCOMPARE(Edit(form, "account_line_edit_")->text(), QStringLiteral("demo"));
    QCOMPARE(Edit(form, "password_line_edit_")->text().isEmpty(), !password_kept);
    // The button follows the password: a kept one enables it at once, a cleared one leaves it
    // disabled until six characters are typed again.
    QCOMPARE(Button(form, "login_button_")->isEnabled(), password_kept);
    QVERIFY(form->isVisible());
    QVERIFY(SavedUserInfo().isEmpty());
    QCOMPARE(platform_->Handshakes(QStringLiteral("/chat")).size(), 0);
}

// Cuts the connection while the credentials are under way. The client has no answer about the
// password then, so it shows the general failure text and keeps what was typed, where a refused
// password would be cleared.
void AccountLoginTest::TransportFailureIsNotAWrongPassword()
{
    // The hang is set for the POST only, so the GET of the login form on the same path is still
    // answered.
    QJsonObject hang;
    hang.insert(QStringLiteral("method"), QStringLiteral("POST"));
    hang.insert(QStringLiteral("path"), kLoginPath);
    hang.insert(QStringLiteral("hang"), true);
    platform_->Control(QStringLiteral("POST"), QStringLiteral("/replies"), hang);
    LoginForm* form = AccountPage(QStringLiteral("demo"), QStringLiteral("demo123456"));
    QVERIFY(form);
    QTest::mouseClick(Button(form, "login_button_"), Qt::LeftButton);
    // The platform may stop only after the POST has arrived; stopping sooner would break an
    // earlier step instead. The check for an empty list comes first because last() needs an
    // element.
    QVERIFY(QTest::qWaitFor(
        [&]() {
            const auto logins = platform_->Requests(kLoginPath);
            return !logins.isEmpty() && logins.last().method == QLatin1String("POST");
        },
        20000));
    // The server goes away mid-request (and stays away, so no retry reaches
    // it): the reply has no HTTP status at all.
    platform_->Stop();
    QTRY_COMPARE_WITH_TIMEOUT(ShownTexts(1), QStringList{QStringLiteral("登录失败，请重新尝试！")}, 20000);
    QCOMPARE(Edit(form, "password_line_edit_")->text(), QStringLiteral("demo123456"));
    // The following tests use the same platform, so it has to be running again.
    QVERIFY(platform_->Restart());
}

// Clicks three times without waiting for the login in between. However far the later clicks get,
// the result must be one main window, one real-time connection and no toast.
void AccountLoginTest::RepeatedClicksCompleteOnce()
{
    QPointer<LoginForm> form = AccountPage(QStringLiteral("demo"), QStringLiteral("demo123456"));
    QVERIFY(form);
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(Button(form, "login_button_"), Qt::LeftButton);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!form, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(platform_->Handshakes(QStringLiteral("/chat")).size(), 1, 20000);
    // The other chains end without a second window or connection (given the
    // time their replies take on this machine, several times over).
    QVERIFY(!QTest::qWaitFor(
        [&] { return platform_->Handshakes(QStringLiteral("/chat")).size() > 1 || MainForms().size() > 1; },
        1000));
    // The negated wait above passes by running its full second without seeing a second handshake
    // or window. The counts are then compared exactly, which also rules out that the first one
    // disappeared.
    QCOMPARE(platform_->Handshakes(QStringLiteral("/chat")).size(), 1);
    QCOMPARE(MainForms().size(), 1);
    QVERIFY(ShownTexts(1).isEmpty());
}
