/*
 * Walks the login window's roads while a log capture is running, then searches the captured lines
 * for the secrets each road handled. The secrets are either typed by the test, planted in the
 * platform's replies or read back from the saved session once the login is over. Failures are
 * provoked on purpose before the successes, because error paths log too. Every road starts from a
 * reset client and opens its own window.
 */
#include "LogSafetyTest.h"

#include "LogCapture.h"
#include "LoginTestSupport.h"
#include "login/LoginForm.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace logintest;
using namespace vltest;

namespace {

void TypeInto(QObject* window, const char* name, const QString& text)
{
    Type(Child<QLineEdit>(window, name), text);
}

}  // namespace

void LogSafetyTest::initTestCase()
{
    PrepareApplication();
    platform_ = vltest::StartDemoClientPlatform();
    QVERIFY(platform_);
}

void LogSafetyTest::cleanupTestCase()
{
    ResetClient(platform_.get());
    platform_.reset();
}

void LogSafetyTest::init()
{
    // Also forgets the replies and message boxes of the previous road; the waits below for exactly
    // one box of type 1 count from zero.
    ResetClient(platform_.get());
}

void LogSafetyTest::AccountRoad()
{
    // Created ahead of the window, so that the lines logged while it opens are searched as well.
    vltest::LogCapture log;
    // A wrong password first, then the right one.
    QPointer<LoginForm> form = OpenLoginWindow();
    QVERIFY(form);
    Click(form, "switch_button_");
    TypeInto(form, "account_line_edit_", QStringLiteral("demo"));
    TypeInto(form, "password_line_edit_", QStringLiteral("wrong-pass-777"));
    Click(form, "login_button_");
    QTRY_COMPARE_WITH_TIMEOUT(ShownTexts(1).size(), 1, 20000);
    // Only the password is typed again: the account is still in its field after the failed
    // attempt.
    TypeInto(form, "password_line_edit_", QStringLiteral("demo123456"));
    Click(form, "login_button_");
    QTRY_VERIFY_WITH_TIMEOUT(!form, 20000);

    const QVariantMap saved = SavedUserInfo();
    // Built after the login, since the session id and the token do not exist earlier. The capture
    // still holds the lines from before, so the late search covers the whole road.
    const QStringList secrets{QStringLiteral("wrong-pass-777"), QStringLiteral("demo123456"),
                              saved.value(QStringLiteral("sessionid")).toString(),
                              saved.value(QStringLiteral("csrftoken")).toString()};
    // A value that was not saved would come back empty, and the search for it would then prove
    // nothing.
    QVERIFY(!secrets[2].isEmpty() && !secrets[3].isEmpty());
    // The road did log: the secrets are absent, not the lines.
    QVERIFY(log.Lines().contains(QStringLiteral("-------AccountLogin----begin---------------")));
    QCOMPARE(log.LinesContaining(secrets), QStringList());
}

void LogSafetyTest::QrcodeRoad()
{
    const QString login_id = QStringLiteral("qr-login-id-5b7e91");
    // A fixed id gives the test a known string to look for in the log.
    platform_->SetReply(QStringLiteral("GET"), QStringLiteral("/kqqrcode-login/"), 200,
                        QJsonDocument(QJsonObject{{QStringLiteral("id"), login_id}}).toJson());
    // Failed polls are logged by the API client: the id travels in their query.
    platform_->SetReply(QStringLiteral("GET"), QStringLiteral("/kqqrcode-login-state/"), 404,
                        R"({"detail":"二维码已失效。"})");
    vltest::LogCapture log;
    QPointer<LoginForm> form = OpenLoginWindow();
    QVERIFY(form);
    // Polling every 50 ms brings the three failed polls quickly. They have to happen before the
    // reply changes below, or the failure path would go unsearched.
    Timer(form, "qrcode_poll_timer_")->setInterval(50);
    QVERIFY(WaitForRequests(platform_.get(), QStringLiteral("/kqqrcode-login-state/"), 3));
    // Replaces the 404: the next poll receives a session key, and the login completes and closes
    // the window.
    platform_->SetReply(
        QStringLiteral("GET"), QStringLiteral("/kqqrcode-login-state/"), 200,
        QJsonDocument(QJsonObject{{QStringLiteral("session_key"), DemoSessionId(1001)}}).toJson());
    QTRY_VERIFY_WITH_TIMEOUT(!form, 20000);

    const QStringList secrets{login_id, DemoSessionId(1001),
                              SavedUserInfo().value(QStringLiteral("csrftoken")).toString()};
    // Shows that the polls did leave lines, so the missing id means it was kept out and not that
    // nothing was logged.
    QVERIFY(!log.LinesContaining({QStringLiteral("kqqrcode-login-state")}).isEmpty());
    QCOMPARE(log.LinesContaining(secrets), QStringList());
}

void LogSafetyTest::RegistrationAndReset()
{
    vltest::LogCapture log;
    LoginForm* form = OpenLoginWindow();
    QVERIFY(form);
    Click(form, "register_button_");
    TypeInto(form, "phone_line_edit_", QStringLiteral("13977770001"));
    TypeInto(form, "phone_code_line_edit_", QStringLiteral("123456"));
    Click(form, "phone_register_button_");
    QTRY_VERIFY_WITH_TIMEOUT(Child<QWidget>(form, "set_password_widget_")->isVisible(), 20000);
    TypeInto(form, "first_password_line_edit_", QStringLiteral("reg-secret-1"));
    TypeInto(form, "second_password_line_edit_", QStringLiteral("reg-secret-1"));
    Click(form, "start_app_button_");
    QTRY_COMPARE_WITH_TIMEOUT(ShownTexts(1).size(), 1, 20000);

    // Returns to the start page by switching the widgets directly, so that one window and one
    // capture serve both the registration and the reset.
    Child<QWidget>(form, "set_password_widget_")->hide();
    Child<QWidget>(form, "register_widget_")->hide();
    Child<QWidget>(form, "center_container")->show();
    Click(form, "switch_button_");
    Click(form, "forget_password_button_");
    QTimer* timer = Timer(form, "reset_code_timer_");
    // An hour between ticks keeps the countdown from advancing during the test; the timer serves
    // below only as the sign that the code step was accepted.
    timer->setInterval(3600000);
    TypeInto(form, "reset_account_line_edit_", QStringLiteral("13800138004"));
    Click(form, "reset_code_button_");
    QTRY_VERIFY_WITH_TIMEOUT(timer->isActive(), 20000);
    TypeInto(form, "reset_password_line_edit_", QStringLiteral("reset-secret-2"));
    TypeInto(form, "reset_confirm_line_edit_", QStringLiteral("reset-secret-2"));
    TypeInto(form, "reset_code_line_edit_", QStringLiteral("123456"));
    Click(form, "reset_confirm_button_");
    QTRY_VERIFY_WITH_TIMEOUT(Shown(form, "reset_success_widget_"), 20000);

    QCOMPARE(log.LinesContaining({QStringLiteral("reg-secret-1"), QStringLiteral("reset-secret-2")}),
             QStringList());
}
