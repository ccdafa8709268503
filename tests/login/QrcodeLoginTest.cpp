#include "QrcodeLoginTest.h"

#include "LoginTestSupport.h"
#include "app/WindowSwitching.h"
#include "common/ServerSettings.h"
#include "login/LoginForm.h"
#include "login/QrcodeRhythm.h"
#include "widgets/MessageBoxForm.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace logintest;

namespace {

const QString kIdPath = QStringLiteral("/kqqrcode-login/");
const QString kStatePath = QStringLiteral("/kqqrcode-login-state/");
const QString kCsrfPath = QStringLiteral("/api-auth/login/");
const QString kOrgListPath = QStringLiteral("/kqorg-mine-organization/");

QPixmap ShownCode(QWidget* window)
{
    return window->findChild<QLabel*>(QStringLiteral("qrcode_label_"))->pixmap();
}

}  // namespace

void QrcodeLoginTest::initTestCase()
{
    PrepareApplication();
    platform_ = vltest::StartDemoClientPlatform();
    QVERIFY(platform_);
}

void QrcodeLoginTest::cleanupTestCase()
{
    ResetClient(platform_.get());
    platform_.reset();
}

void QrcodeLoginTest::init()
{
    ResetClient(platform_.get());
}

LoginForm* QrcodeLoginTest::FastPollingWindow()
{
    LoginForm* form = OpenLoginWindow();
    if (form) {
        Timer(form, "qrcode_poll_timer_")->setInterval(50);
    }
    return form;
}

QString QrcodeLoginTest::LastPolledId() const
{
    const QList<vltest::ReceivedRequest> polls = platform_->Requests(kStatePath);
    return polls.isEmpty() ? QStringLiteral("<no poll>") : polls.last().QueryItem(QStringLiteral("id"));
}

bool QrcodeLoginTest::ConfirmCode()
{
    return platform_->Control(QStringLiteral("POST"), QStringLiteral("/demo/qr-confirm"), QJsonObject())
               .toObject()
               .value(QStringLiteral("confirmed"))
               .toInt() > 0;
}

void QrcodeLoginTest::CodeEncodesTheStateAddress_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("id");
    QTest::newRow("login id") << QByteArray(R"({"id":"qr-login-77"})") << "qr-login-77";
    QTest::newRow("id with characters to escape") << QByteArray(R"({"id":"a b&c"})") << "a b&c";
}

void QrcodeLoginTest::CodeEncodesTheStateAddress()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, id);
    platform_->SetReply(QStringLiteral("GET"), kIdPath, 200, reply);
    LoginForm* form = FastPollingWindow();
    QVERIFY(form);
    QCOMPARE(DecodeQrcode(ShownCode(form)),
             ServerSettings::instance().ApiRoot() + QStringLiteral("kqqrcode-login-state/?id=") + id);
    QVERIFY(form->findChild<QLabel*>(QStringLiteral("qrcode_logo_label_"))->isVisible());
    // The polls ask for the same id.
    QVERIFY(WaitForRequests(platform_.get(), kStatePath, 3));
    QCOMPARE(LastPolledId(), id);
    QCOMPARE(RequestCount(platform_.get(), kIdPath), 1);
}

void QrcodeLoginTest::NoCodeIsAskedForAgainSoon_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<int>("failures");  // code requests that fail before one succeeds

    // No answer: the network is at fault.
    const QString network = QStringLiteral("请检查网络状态");
    QTest::newRow("never answered") << "hang" << 0 << QByteArray() << network << 1;
    QTest::newRow("TLS handshake fails") << "tls" << 0 << QByteArray() << network << 1;
    QTest::newRow("connection refused") << "refused" << 0 << QByteArray() << network << 1;
    // The server answered at once, with no code in it: the login failed.
    const QString failed = QStringLiteral("登录失败，请重新尝试！");
    QTest::newRow("server error") << "reply" << 500 << QByteArray(R"({"detail":"服务器错误"})") << failed
                                  << 1;
    QTest::newRow("server error twice") << "reply" << 500 << QByteArray("<html></html>") << failed << 2;
    QTest::newRow("not JSON") << "reply" << 200 << QByteArray("<html></html>") << failed << 1;
    QTest::newRow("cut short") << "reply" << 200 << QByteArray(R"({"id":"qr-lo)") << failed << 1;
    QTest::newRow("no id") << "reply" << 200 << QByteArray(R"({"detail":"ok"})") << failed << 1;
    QTest::newRow("empty id") << "reply" << 200 << QByteArray(R"({"id":""})") << failed << 1;
    QTest::newRow("id that is not a string") << "reply" << 200 << QByteArray(R"({"id":77})") << failed << 1;
}

void QrcodeLoginTest::NoCodeIsAskedForAgainSoon()
{
    QFETCH(QString, fault);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, toast);
    QFETCH(int, failures);
    // The failures' toasts close at once; the seam still records them.
    for (int i = 0; i < 8; ++i) {
        MessageBoxForm::SetNextAnswer(1);
    }
    ShortenLoginRoadBound();
    if (fault == QLatin1String("reply")) {
        platform_->SetReply(QStringLiteral("GET"), kIdPath, status, body);
    } else if (fault == QLatin1String("hang")) {
        platform_->SetHangingReply(QStringLiteral("GET"), kIdPath);
    } else if (fault == QLatin1String("tls")) {
        platform_->FailTlsHandshakes(1);
    } else {
        platform_->Stop();
    }
    QPointer<LoginForm> form = OpenLoginForm();
    QVERIFY(form);
    // The code is asked for again soon, not at the renewal a minute on; the
    // wait doubles while the requests keep failing. Shortened here.
    QTimer* retry = Timer(form, "qrcode_retry_timer_");
    QVERIFY(retry);
    QCOMPARE(retry->interval(), qrcode_rhythm::kFirstRetryMs);
    retry->setInterval(300);
    QTRY_COMPARE_WITH_TIMEOUT(ShownTexts(1).value(0), toast, 20000);
    // No code, and nothing polled for one.
    QVERIFY(ShownCode(form).isNull());
    QVERIFY(form->findChild<QLabel*>(QStringLiteral("qrcode_logo_label_"))->isHidden());
    QVERIFY(!Timer(form, "qrcode_poll_timer_")->isActive());
    QVERIFY(retry->isActive());
    QCOMPARE(retry->interval(), 300);
    QVERIFY(!Timer(form, "qrcode_renewal_timer_")->isActive());
    if (fault == QLatin1String("refused")) {
        // Retries meanwhile fail alike, each waiting longer.
        QVERIFY(platform_->Restart());
    } else {
        QCOMPARE(RequestCount(platform_.get(), kStatePath), 0);
        QCOMPARE(RequestCount(platform_.get(), kIdPath), fault == QLatin1String("tls") ? 0 : 1);
    }
    if (failures == 2) {
        QVERIFY(WaitForRequests(platform_.get(), kIdPath, 2));
        QTRY_COMPARE_WITH_TIMEOUT(ShownTexts(1), (QStringList{toast, toast}), 20000);
        QCOMPARE(retry->interval(), 600);
    }
    platform_->ClearReplies();
    QTRY_VERIFY_WITH_TIMEOUT(form->findChild<QLabel*>(QStringLiteral("qrcode_logo_label_"))->isVisible(),
                             20000);
    // A code: the next failure waits the first interval again.
    QVERIFY(!retry->isActive());
    QCOMPARE(retry->interval(), qrcode_rhythm::kFirstRetryMs);
    QVERIFY(Timer(form, "qrcode_renewal_timer_")->isActive());
    QCOMPARE(Timer(form, "qrcode_renewal_timer_")->interval(), qrcode_rhythm::kRenewalMs);
    const QString prefix = ServerSettings::instance().ApiRoot() + QStringLiteral("kqqrcode-login-state/?id=");
    const QString code = DecodeQrcode(ShownCode(form));
    QVERIFY2(code.startsWith(prefix) && code.size() > prefix.size(), qPrintable(code));
    QVERIFY(WaitForRequests(platform_.get(), kStatePath));
    QCOMPARE(LastPolledId(), code.mid(prefix.size()));
    // Every failure told its reason, once.
    for (const QString& shown : ShownTexts(1)) {
        QCOMPARE(shown, toast);
    }
}

void QrcodeLoginTest::UnreadableStatesRenewTheCode_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("not JSON") << QByteArray("<html></html>");
    QTest::newRow("cut short") << QByteArray(R"({"session_key":"ab)");
    QTest::newRow("not UTF-8") << QByteArray("{\"session_key\":\"\xe9\xff\"}");
    QTest::newRow("not an object") << QByteArray(R"(["session_key"])");
}

void QrcodeLoginTest::UnreadableStatesRenewTheCode()
{
    QFETCH(QByteArray, body);
    // The toast closes at once; the seam still records it.
    MessageBoxForm::SetNextAnswer(1);
    // So many state replies cannot be read; after them the platform answers
    // as it does.
    const int limit = qrcode_rhythm::kUnreadableStateLimit;
    platform_->Control(QStringLiteral("POST"), QStringLiteral("/replies"),
                       QJsonObject{{QStringLiteral("method"), QStringLiteral("GET")},
                                   {QStringLiteral("path"), kStatePath},
                                   {QStringLiteral("status"), 200},
                                   {QStringLiteral("body_base64"), QString::fromLatin1(body.toBase64())},
                                   {QStringLiteral("times"), limit}});
    LoginForm* form = FastPollingWindow();
    QVERIFY(form);
    const QString first = DecodeQrcode(ShownCode(form));
    QTRY_COMPARE_WITH_TIMEOUT(ShownTexts(1), QStringList{QStringLiteral("登录失败，请重新尝试！")}, 20000);
    // A new code, shown and polled.
    QVERIFY(WaitForRequests(platform_.get(), kIdPath, 2));
    QTRY_VERIFY_WITH_TIMEOUT(
        !DecodeQrcode(ShownCode(form)).isEmpty() && DecodeQrcode(ShownCode(form)) != first, 20000);
    QVERIFY(WaitForRequests(platform_.get(), kStatePath, limit + 2));
    QTRY_VERIFY(Timer(form, "qrcode_poll_timer_")->isActive());
    QVERIFY(Timer(form, "qrcode_renewal_timer_")->isActive());
    // The new code was asked for after exactly that many unreadable replies,
    // and the readable ones after it tell nothing more.
    int polls_before_renewal = 0;
    int codes = 0;
    for (const vltest::ReceivedRequest& request : platform_->Requests()) {
        codes += request.path == kIdPath ? 1 : 0;
        if (codes == 1 && request.path == kStatePath) {
            ++polls_before_renewal;
        }
    }
    QCOMPARE(polls_before_renewal, limit);
    QVERIFY(!QTest::qWaitFor([] { return ShownTexts(1).size() > 1; }, 300));
    QVERIFY(form->isVisible());
    QVERIFY(SavedUserInfo().isEmpty());
}

void QrcodeLoginTest::CodeIsRenewedOnItsTimer()
{
    LoginForm* form = FastPollingWindow();
    QVERIFY(form);
    const QString first = DecodeQrcode(ShownCode(form));
    QVERIFY(first.contains(QStringLiteral("?id=")));
    QTimer* renewal = Timer(form, "qrcode_renewal_timer_");
    renewal->setInterval(300);
    QVERIFY(WaitForRequests(platform_.get(), kIdPath, 3));
    // Renewals stop for the rest of the test; the last one may still arrive.
    renewal->setInterval(3600000);
    QTRY_VERIFY(DecodeQrcode(ShownCode(form)) != first);
    const QString prefix = ServerSettings::instance().ApiRoot() + QStringLiteral("kqqrcode-login-state/?id=");
    QVERIFY(DecodeQrcode(ShownCode(form)).startsWith(prefix));
    // Each renewal is a new login id, and the polls follow the code shown.
    QTRY_COMPARE(LastPolledId(), DecodeQrcode(ShownCode(form)).mid(prefix.size()));
    QVERIFY(renewal->isActive());
}

void QrcodeLoginTest::PollsOnlyWhileTheCodeIsShown()
{
    LoginForm* form = FastPollingWindow();
    QVERIFY(form);
    // The demo server answers an empty key until the phone confirms.
    QVERIFY(WaitForRequests(platform_.get(), kStatePath, 4));
    QCOMPARE(RequestCount(platform_.get(), kCsrfPath), 0);

    QPushButton* switch_button = form->findChild<QPushButton*>(QStringLiteral("switch_button_"));
    QTest::mouseClick(switch_button, Qt::LeftButton);
    const int polls = RequestCount(platform_.get(), kStatePath);
    // At most a poll that was under way when the page changed.
    QVERIFY(!QTest::qWaitFor([&] { return RequestCount(platform_.get(), kStatePath) > polls + 1; }, 400));
    const int stopped_at = RequestCount(platform_.get(), kStatePath);
    QVERIFY(!QTest::qWaitFor([&] { return RequestCount(platform_.get(), kStatePath) > stopped_at; }, 300));

    QTest::mouseClick(switch_button, Qt::LeftButton);
    QVERIFY(WaitForRequests(platform_.get(), kIdPath, 2));
    QVERIFY(WaitForRequests(platform_.get(), kStatePath, stopped_at + 3));
}

void QrcodeLoginTest::SessionIdIsSavedBeforeTheCsrfToken()
{
    QJsonObject hang;
    hang.insert(QStringLiteral("method"), QStringLiteral("GET"));
    hang.insert(QStringLiteral("path"), kCsrfPath);
    hang.insert(QStringLiteral("hang"), true);
    platform_->Control(QStringLiteral("POST"), QStringLiteral("/replies"), hang);
    LoginForm* form = FastPollingWindow();
    QVERIFY(form);
    QVERIFY(ConfirmCode());
    QVERIFY(WaitForRequests(platform_.get(), kCsrfPath));
    QCOMPARE(SavedUserInfo().value(QStringLiteral("sessionid")).toString(), DemoSessionId(1001));
    QVERIFY(!Timer(form, "qrcode_poll_timer_")->isActive());
    QVERIFY(!Timer(form, "qrcode_renewal_timer_")->isActive());
    // The session cookie goes with the token request.
    const QString cookie = platform_->Requests(kCsrfPath).value(0).headers.value(QStringLiteral("cookie"));
    QCOMPARE(CookieValue(cookie, QStringLiteral("sessionid")), DemoSessionId(1001));
}

void QrcodeLoginTest::ConfirmedCodeCompletesTheLogin()
{
    QPointer<LoginForm> form = FastPollingWindow();
    QVERIFY(form);
    QVERIFY(ConfirmCode());
    QTRY_VERIFY_WITH_TIMEOUT(!form, 20000);
    QCOMPARE(MainForms().size(), 1);
    QVERIFY(MainForms()[0]->isMaximized());

    // No login form is posted on this road.
    const QList<vltest::ReceivedRequest> csrf = platform_->Requests(kCsrfPath);
    QCOMPARE(csrf.size(), 1);
    QCOMPARE(csrf[0].method, QStringLiteral("GET"));
    // The first list is the completion's; the main window asks again.
    const QList<vltest::ReceivedRequest> lists = platform_->Requests(kOrgListPath);
    QVERIFY(!lists.isEmpty());
    QCOMPARE(CookieValue(lists[0].headers.value(QStringLiteral("cookie")), QStringLiteral("sessionid")),
             DemoSessionId(1001));

    const QVariantMap saved = SavedUserInfo();
    QCOMPARE(saved.value(QStringLiteral("id")).toInt(), 1001);
    QCOMPARE(saved.value(QStringLiteral("sessionid")).toString(), DemoSessionId(1001));
    QCOMPARE(saved.value(QStringLiteral("csrftoken")).toString(),
             CookieValue(lists[0].headers.value(QStringLiteral("cookie")), QStringLiteral("csrftoken")));
    // This session expires with the CSRF cookie, a year on.
    QVERIFY(saved.value(QStringLiteral("expiration_date")).toDateTime() >
            QDateTime::currentDateTime().addDays(360));

    QTRY_COMPARE_WITH_TIMEOUT(platform_->Handshakes(QStringLiteral("/chat")).size(), 1, 20000);
    const QString cookie =
        platform_->Handshakes(QStringLiteral("/chat")).value(0).value(QStringLiteral("cookie"));
    QCOMPARE(CookieValue(cookie, QStringLiteral("sessionid")), DemoSessionId(1001));
    QCOMPARE(CookieValue(cookie, QStringLiteral("userid")), QStringLiteral("1001"));
}

void QrcodeLoginTest::SilentStateServerHasOnePollAtATime()
{
    // Only the bound (2 s) ends a poll; the timer ticks every 50 ms.
    ShortenLoginRoadBound();
    platform_->SetHangingReply(QStringLiteral("GET"), kStatePath);
    LoginForm* form = FastPollingWindow();
    QVERIFY(form);
    for (int poll = 1; poll <= 2; ++poll) {
        QVERIFY(WaitForRequests(platform_.get(), kStatePath, poll));
        // No tick sends while the poll waits, and the timer keeps ticking.
        QVERIFY(!QTest::qWaitFor([&] { return RequestCount(platform_.get(), kStatePath) > poll; }, 1000));
        QVERIFY(Timer(form, "qrcode_poll_timer_")->isActive());
    }
    // Once the server answers again, polls follow their answers as before.
    platform_->ClearReplies();
    QVERIFY(WaitForRequests(platform_.get(), kStatePath, 6));
}

void QrcodeLoginTest::SlowStateReplyCompletesOnce()
{
    // The poll answers the key late while the timer ticks far faster: the
    // ticks meanwhile send nothing, and the login completes once.
    const QJsonObject key{{QStringLiteral("session_key"), DemoSessionId(1001)}};
    platform_->SetReply(QStringLiteral("GET"), kStatePath, 200, QJsonDocument(key).toJson(), {}, 300);
    QPointer<LoginForm> form = OpenLoginWindow();
    QVERIFY(form);
    Timer(form, "qrcode_poll_timer_")->setInterval(20);
    QTRY_VERIFY_WITH_TIMEOUT(!form, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(platform_->Handshakes(QStringLiteral("/chat")).size(), 1, 20000);
    QVERIFY(!QTest::qWaitFor(
        [&] {
            return RequestCount(platform_.get(), kCsrfPath) > 1 || MainForms().size() > 1 ||
                   platform_->Handshakes(QStringLiteral("/chat")).size() > 1;
        },
        800));
    QCOMPARE(RequestCount(platform_.get(), kStatePath), 1);
    QCOMPARE(RequestCount(platform_.get(), kCsrfPath), 1);
    QCOMPARE(MainForms().size(), 1);
    QCOMPARE(platform_->Handshakes(QStringLiteral("/chat")).size(), 1);
}

void QrcodeLoginTest::FailuresAfterConfirmationRenewTheCode_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("toasts");
    QTest::newRow("no CSRF cookie") << kCsrfPath << 500 << QByteArray("{}") << QStringList();
    QTest::newRow("organisation list fails") << kOrgListPath << 500 << QByteArray("{}") << QStringList();
    QTest::newRow("no organisation") << kOrgListPath << 200 << QByteArray("[]")
                                     << QStringList{QStringLiteral("非机构用户无法登录使用企业版")};
    // Status 0: never answered; the bound ends the wait with the network text.
    const QStringList network_failure{QStringLiteral("请检查网络状态")};
    QTest::newRow("CSRF cookie never comes") << kCsrfPath << 0 << QByteArray() << network_failure;
    QTest::newRow("organisation list never comes") << kOrgListPath << 0 << QByteArray() << network_failure;
    // The server answered the list at once, but with what cannot be read.
    QTest::newRow("organisation list not JSON") << kOrgListPath << 200 << QByteArray("<html></html>")
                                                << QStringList{QStringLiteral("登录失败，请重新尝试！")};
}

void QrcodeLoginTest::FailuresAfterConfirmationRenewTheCode()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, toasts);
    // The failure's toast closes at once; the seam still records it.
    MessageBoxForm::SetNextAnswer(1);
    if (status == 0) {
        platform_->SetHangingReply(QStringLiteral("GET"), path);
    } else {
        platform_->SetReply(QStringLiteral("GET"), path, status, body);
    }
    LoginForm* form = FastPollingWindow();
    QVERIFY(form);
    ShortenLoginRoadBound();
    QVERIFY(ConfirmCode());
    QVERIFY(WaitForRequests(platform_.get(), path));
    // A new code, shown and polled as before.
    QVERIFY(WaitForRequests(platform_.get(), kIdPath, 2));
    QTRY_VERIFY_WITH_TIMEOUT(Timer(form, "qrcode_poll_timer_")->isActive(), 20000);
    QCOMPARE(ShownTexts(1), toasts);
    QVERIFY(form->isVisible());
    // Nothing of the refused login stays: neither the session id nor the token.
    QVERIFY(SavedUserInfo().isEmpty());
    QCOMPARE(platform_->Handshakes(QStringLiteral("/chat")).size(), 0);
}

void QrcodeLoginTest::CodeConfirmedAfterRegistrationWasLeft()
{
    QPointer<LoginForm> form = FastPollingWindow();
    QVERIFY(form);
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("register_button_")), Qt::LeftButton);
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("login_switch_button_")), Qt::LeftButton);
    QVERIFY(WaitForRequests(platform_.get(), kIdPath, 2));
    QTRY_VERIFY(Timer(form, "qrcode_poll_timer_")->isActive());
    Timer(form, "qrcode_poll_timer_")->setInterval(50);
    QVERIFY(ConfirmCode());
    QTRY_VERIFY_WITH_TIMEOUT(!form, 20000);
    // Completed as a QR-code login: no account login was attempted.
    QCOMPARE(RequestCount(platform_.get(), QStringLiteral("/kqget-real-username/")), 0);
    QCOMPARE(SavedUserInfo().value(QStringLiteral("id")).toInt(), 1001);
}

void QrcodeLoginTest::SwitchToTheAccountPageKeepsAConfirmedLogin()
{
    // The token comes late; meanwhile the user switches to the account page.
    // The token belongs to the QR-code road that asked for it: that road
    // completes, and no account login with an empty account is tried.
    platform_->SetHeldReply(QStringLiteral("GET"), kCsrfPath, 200, QByteArray("<html>login</html>"),
                            {{QStringLiteral("Set-Cookie"), QStringLiteral("csrftoken=late-token; Path=/")}});
    QPointer<LoginForm> form = FastPollingWindow();
    QVERIFY(form);
    QVERIFY(ConfirmCode());
    QVERIFY(WaitForRequests(platform_.get(), kCsrfPath));
    QVERIFY(form);
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("switch_button_")), Qt::LeftButton);
    QVERIFY(form->findChild<QWidget*>(QStringLiteral("account_page_"))->isVisible());
    QCOMPARE(platform_->ReleaseHeldReplies(QStringLiteral("GET"), kCsrfPath), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!form, 20000);
    QCOMPARE(RequestCount(platform_.get(), QStringLiteral("/kqget-real-username/")), 0);
    QCOMPARE(RequestCount(platform_.get(), kCsrfPath), 1);
    QCOMPARE(MainForms().size(), 1);
    QVERIFY(ShownTexts(1).isEmpty());
    // Saved as a QR-code login saves: the session the phone confirmed, the late token.
    const QVariantMap saved = SavedUserInfo();
    QCOMPARE(saved.value(QStringLiteral("id")).toInt(), 1001);
    QCOMPARE(saved.value(QStringLiteral("sessionid")).toString(), DemoSessionId(1001));
    QCOMPARE(saved.value(QStringLiteral("csrftoken")).toString(), QStringLiteral("late-token"));
    QTRY_COMPARE_WITH_TIMEOUT(platform_->Handshakes(QStringLiteral("/chat")).size(), 1, 20000);
}
