#include "QrcodeLoginTest.h"

#include "LoginTestSupport.h"
#include "app/WindowSwitching.h"
#include "common/ServerSettings.h"
#include "login/LoginForm.h"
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

void QrcodeLoginTest::NoCodeAsksAgainOnTheRenewalTimer_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("server error") << "reply" << 500 << QByteArray(R"({"detail":"服务器错误"})");
    QTest::newRow("never answered") << "hang" << 0 << QByteArray();
    QTest::newRow("TLS handshake fails") << "tls" << 0 << QByteArray();
    QTest::newRow("not JSON") << "reply" << 200 << QByteArray("<html></html>");
    QTest::newRow("no id") << "reply" << 200 << QByteArray(R"({"detail":"ok"})");
    QTest::newRow("empty id") << "reply" << 200 << QByteArray(R"({"id":""})");
    QTest::newRow("id that is not a string") << "reply" << 200 << QByteArray(R"({"id":77})");
}

void QrcodeLoginTest::NoCodeAsksAgainOnTheRenewalTimer()
{
    QFETCH(QString, fault);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    // The failure's toast closes at once; the seam still records it.
    MessageBoxForm::SetNextAnswer(1);
    ShortenLoginRoadBound();
    if (fault == QLatin1String("reply")) {
        platform_->SetReply(QStringLiteral("GET"), kIdPath, status, body);
    } else if (fault == QLatin1String("hang")) {
        platform_->SetHangingReply(QStringLiteral("GET"), kIdPath);
    } else {
        platform_->FailTlsHandshakes(1);
    }
    QPointer<LoginForm> form = OpenLoginForm();
    QVERIFY(form);
    QTRY_COMPARE_WITH_TIMEOUT(ShownTexts(1), QStringList{QStringLiteral("请检查网络状态")}, 20000);
    // No code, and nothing polled for one.
    QVERIFY(ShownCode(form).isNull());
    QVERIFY(form->findChild<QLabel*>(QStringLiteral("qrcode_logo_label_"))->isHidden());
    QVERIFY(!Timer(form, "qrcode_poll_timer_")->isActive());
    QCOMPARE(RequestCount(platform_.get(), kStatePath), 0);
    QCOMPARE(RequestCount(platform_.get(), kIdPath), fault == QLatin1String("tls") ? 0 : 1);

    // The renewal asks again; once the server answers, the code shows.
    QTimer* renewal = Timer(form, "qrcode_renewal_timer_");
    QVERIFY(renewal->isActive());
    QCOMPARE(renewal->interval(), 60000);
    platform_->ClearReplies();
    renewal->setInterval(200);
    QTRY_VERIFY_WITH_TIMEOUT(form->findChild<QLabel*>(QStringLiteral("qrcode_logo_label_"))->isVisible(),
                             20000);
    renewal->setInterval(3600000);
    const QString prefix = ServerSettings::instance().ApiRoot() + QStringLiteral("kqqrcode-login-state/?id=");
    const QString code = DecodeQrcode(ShownCode(form));
    QVERIFY2(code.startsWith(prefix) && code.size() > prefix.size(), qPrintable(code));
    QVERIFY(WaitForRequests(platform_.get(), kStatePath));
    QCOMPARE(LastPolledId(), code.mid(prefix.size()));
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
    QTest::newRow("organisation list not JSON")
        << kOrgListPath << 200 << QByteArray("<html></html>") << network_failure;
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
