/*
 * Tests the reset of a forgotten password, from asking for a code to logging in with the new
 * password. The road runs in steps: a check whether the account is registered, the code request
 * with its countdown, then the check of the code and the reset itself; a failure at one step must
 * keep the next request from going out. ResetCard opens the card and Fill types into it, while the
 * tests steer the demo platform with fixed, held or hanging replies. Those replies are set before
 * the window opens, and init clears them between tests.
 */
#include "PasswordResetTest.h"

#include "LoginTestSupport.h"
#include "login/LoginForm.h"
#include "widgets/MessageBoxForm.h"

#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

using namespace logintest;
using namespace vltest;

namespace {

const QString kPhoneCheckPath = QStringLiteral("/kqphone-registered-check/");
const QString kEmailCheckPath = QStringLiteral("/kqemail-registered-check/");
const QString kPhoneCodePath = QStringLiteral("/kqverify-gen/");
const QString kEmailCodePath = QStringLiteral("/kqemailverify-gen/");
const QString kVerifyPath = QStringLiteral("/kqverify/");
const QString kErrorBorder = QStringLiteral("border: 1px solid #F67474;");
const QString kNormalBorder = QStringLiteral("border: 1px solid #CCCCCC;");

// Reads one field of a form-encoded body. A form writes a blank as + and QUrlQuery leaves + alone,
// so each is turned into %20 before decoding: +new+pass+1+ comes back as " new pass 1 ". Done
// after decoding, the step would also destroy a real plus, which travels as %2B.
QString FormValue(const QByteArray& body, const QString& key)
{
    QByteArray plus_as_space = body;
    plus_as_space.replace('+', "%20");
    return QUrlQuery(QString::fromLatin1(plus_as_space)).queryItemValue(key, QUrl::FullyDecoded);
}

}  // namespace

void PasswordResetTest::initTestCase()
{
    PrepareApplication();
    platform_ = vltest::StartDemoClientPlatform();
    QVERIFY(platform_);
}

void PasswordResetTest::cleanupTestCase()
{
    ResetClient(platform_.get());
    platform_.reset();
}

void PasswordResetTest::init()
{
    // Brings the request bound back to its default too, so a test that shortened it does not
    // affect the next row.
    ResetClient(platform_.get());
}

// The reset link is on the account page, hence the switch first. A failed opening is handed back
// as null for the caller to verify, since QVERIFY returns without a value and cannot stand in a
// function that returns a pointer.
LoginForm* PasswordResetTest::ResetCard()
{
    LoginForm* form = OpenLoginWindow();
    if (!form) {
        return nullptr;
    }
    Click(form, "switch_button_");
    Click(form, "forget_password_button_");
    return form;
}

// Types after whatever a field already holds and clears nothing. An empty argument therefore
// leaves its field as it was, which ResetThenLoginWithTheNewPassword uses to keep the account.
void PasswordResetTest::Fill(LoginForm* form, const QString& account, const QString& password,
                             const QString& confirmation, const QString& code)
{
    Type(Edit(form, "reset_account_line_edit_"), account);
    Type(Edit(form, "reset_password_line_edit_"), password);
    Type(Edit(form, "reset_confirm_line_edit_"), confirmation);
    Type(Edit(form, "reset_code_line_edit_"), code);
}

// The button starts enabled on an empty field, and only edits make it follow the text: one letter
// keeps it enabled, deleting it or typing three blanks disables it.
void PasswordResetTest::CodeButtonFollowsTheAccount()
{
    LoginForm* form = ResetCard();
    QVERIFY(form);
    QPushButton* code_button = Button(form, "reset_code_button_");
    QVERIFY(code_button->isEnabled());
    QLineEdit* account = Edit(form, "reset_account_line_edit_");
    Type(account, QStringLiteral("a"));
    QVERIFY(code_button->isEnabled());
    QTest::keyClick(account, Qt::Key_Backspace);
    QVERIFY(!code_button->isEnabled());
    Type(account, QStringLiteral("   "));
    QVERIFY(!code_button->isEnabled());
    QCOMPARE(account->maxLength(), 64);
}

// The rule seen in the rows: the text is trimmed, and if it then ends in eleven digits it goes to
// the phone endpoint, otherwise to the e-mail one. So no13800138001 counts as a phone and is sent
// whole, while the ten digits 1380013800 count as an e-mail address.
void PasswordResetTest::AccountKindDecidesTheEndpoint_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("sent");
    QTest::newRow("eleven digits") << "13800138001" << kPhoneCheckPath << "phone"
                                   << "13800138001";
    QTest::newRow("ends in eleven digits") << "no13800138001" << kPhoneCheckPath << "phone"
                                           << "no13800138001";
    QTest::newRow("ten digits") << "1380013800" << kEmailCheckPath << "email"
                                << "1380013800";
    QTest::newRow("e-mail address") << "zhangwei@velora.test" << kEmailCheckPath << "email"
                                    << "zhangwei@velora.test";
    QTest::newRow("blanks around") << "  13800138001 " << kPhoneCheckPath << "phone"
                                   << "13800138001";
}

void PasswordResetTest::AccountKindDecidesTheEndpoint()
{
    QFETCH(QString, typed);
    QFETCH(QString, path);
    QFETCH(QString, key);
    QFETCH(QString, sent);
    LoginForm* form = ResetCard();
    QVERIFY(form);
    Type(Edit(form, "reset_account_line_edit_"), typed);
    Click(form, "reset_code_button_");
    // Disabled at the click, before an answer, so a second click cannot send the check twice.
    QVERIFY(!Button(form, "reset_code_button_")->isEnabled());
    QVERIFY(WaitForRequests(platform_.get(), path));
    QCOMPARE(platform_->Requests(path)[0].QueryItem(key), sent);
    QCOMPARE(RequestCount(platform_.get(), path == kPhoneCheckPath ? kEmailCheckPath : kPhoneCheckPath), 0);
}

// An unknown account is no failure of the service, so it gets a red border and a label rather than
// a toast, and no code is requested for it. The next edit takes both marks away.
void PasswordResetTest::UnregisteredAccountIsMarkedInline()
{
    LoginForm* form = ResetCard();
    QVERIFY(form);
    QLineEdit* account = Edit(form, "reset_account_line_edit_");
    QLabel* error = Child<QLabel>(form, "reset_account_error_label_");
    QVERIFY(error->isHidden());
    Type(account, QStringLiteral("nobody@velora.test"));
    Click(form, "reset_code_button_");
    QTRY_VERIFY_WITH_TIMEOUT(error->isVisible(), 20000);
    QCOMPARE(error->text(), QStringLiteral("该账号尚未注册"));
    QCOMPARE(account->styleSheet(), kErrorBorder);
    QVERIFY(Button(form, "reset_code_button_")->isEnabled());
    QVERIFY(ShownTexts(1).isEmpty());
    QCOMPARE(RequestCount(platform_.get(), kEmailCodePath), 0);

    Type(account, QStringLiteral("x"));
    QVERIFY(error->isHidden());
    QCOMPARE(account->styleSheet(), kNormalBorder);
}

// Covers both requests behind the button. Status 0 makes the test leave the request hanging, and
// the last row answers 200 with a body that is no JSON, which must end like a server error.
void PasswordResetTest::CodeRequestFailures_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");  // 0: never answered
    QTest::addColumn<QByteArray>("body");
    const QByteArray detail = R"({"detail":"服务器错误"})";
    QTest::newRow("registered-state check") << "GET" << kPhoneCheckPath << 500 << detail;
    QTest::newRow("code request") << "POST" << kPhoneCodePath << 500 << detail;
    QTest::newRow("registered-state check never answered") << "GET" << kPhoneCheckPath << 0 << QByteArray();
    QTest::newRow("code request never answered") << "POST" << kPhoneCodePath << 0 << QByteArray();
    // A state the client cannot read does not say the account is unknown.
    QTest::newRow("registered-state check not JSON")
        << "GET" << kPhoneCheckPath << 200 << QByteArray("<html></html>");
}

void PasswordResetTest::CodeRequestFailures()
{
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    // The failure's toast closes at once; the seam still records it.
    MessageBoxForm::SetNextAnswer(1);
    if (status == 0) {
        platform_->SetHangingReply(method, path);
    } else {
        platform_->SetReply(method, path, status, body);
    }
    LoginForm* form = ResetCard();
    QVERIFY(form);
    // The hanging rows end only at the bound. The default of 20 s equals the wait below, so
    // without the shorter one the toast could come too late.
    ShortenLoginRoadBound();
    Type(Edit(form, "reset_account_line_edit_"), QStringLiteral("13800138001"));
    Click(form, "reset_code_button_");
    QTRY_COMPARE_WITH_TIMEOUT(ShownTexts(1), QStringList{QStringLiteral("获取验证码失败，请检查网络状况")},
                              20000);
    QVERIFY(Button(form, "reset_code_button_")->isEnabled());
    QCOMPARE(Button(form, "reset_code_button_")->text(), QStringLiteral("获取验证码"));
    QVERIFY(!Timer(form, "reset_code_timer_")->isActive());
    QVERIFY(Child<QLabel>(form, "reset_account_error_label_")->isHidden());
    // The code request follows a successful check only: one request in the rows that fail at the
    // code, none in those that fail at the check.
    QCOMPARE(RequestCount(platform_.get(), kPhoneCodePath), path == kPhoneCodePath ? 1 : 0);
}

// Checks the start of the countdown with ticks an hour apart, then lets it run fast. This way the
// label can be compared at 60 without a race, and the whole run takes a fraction of the real
// minute.
void PasswordResetTest::CodeButtonCountsDown()
{
    LoginForm* form = ResetCard();
    QVERIFY(form);
    QTimer* timer = Timer(form, "reset_code_timer_");
    timer->setInterval(3600000);
    QPushButton* code_button = Button(form, "reset_code_button_");
    Type(Edit(form, "reset_account_line_edit_"), QStringLiteral("zhangwei@velora.test"));
    Click(form, "reset_code_button_");
    QVERIFY(WaitForRequests(platform_.get(), kEmailCodePath));
    const QByteArray body = platform_->Requests(kEmailCodePath)[0].body;
    QCOMPARE(FormValue(body, QStringLiteral("type")), QStringLiteral("password_reset"));
    QCOMPARE(FormValue(body, QStringLiteral("identifier")), QStringLiteral("zhangwei@velora.test"));
    QCOMPARE(FormValue(body, QStringLiteral("app")), QStringLiteral("Velora"));
    QTRY_COMPARE(code_button->text(), QStringLiteral("再次发送(60)"));
    QVERIFY(!code_button->isEnabled());
    QVERIFY(timer->isActive());

    // Each tick as the button shows it after the tick.
    QStringList shown;
    // Qt calls slots in the order of their connection, so this one runs after the window's own and
    // sees the label already updated.
    connect(timer, &QTimer::timeout, this, [&]() { shown.append(code_button->text()); });
    timer->setInterval(5);
    QTRY_VERIFY_WITH_TIMEOUT(code_button->isEnabled(), 20000);
    QStringList expected;
    // Sixty labels from 59 down to 0 and then the original text make 61 ticks; the last one also
    // stops the timer and enables the button.
    for (int second = 59; second >= 0; --second) {
        expected.append(QStringLiteral("再次发送(%1)").arg(second));
    }
    expected.append(QStringLiteral("获取验证码"));
    QCOMPARE(shown, expected);
    QVERIFY(!timer->isActive());
}

// Holding the reply keeps the request open long enough for an edit in between, which a quick
// answer from the platform would hardly allow.
void PasswordResetTest::CountdownStartsDisabledAfterAnEdit()
{
    // An account edited while the code is on its way enables the button
    // (no countdown runs yet); the countdown that starts then disables it.
    platform_->SetHeldReply(QStringLiteral("POST"), kPhoneCodePath, 200, QJsonObject());
    LoginForm* form = ResetCard();
    QVERIFY(form);
    QPushButton* code_button = Button(form, "reset_code_button_");
    QLineEdit* account = Edit(form, "reset_account_line_edit_");
    Type(account, QStringLiteral("13800138001"));
    Click(form, "reset_code_button_");
    QVERIFY(WaitForRequests(platform_.get(), kPhoneCodePath));
    QVERIFY(!code_button->isEnabled());
    Type(account, QStringLiteral("2"));
    QVERIFY(code_button->isEnabled());
    QCOMPARE(platform_->ReleaseHeldReplies(QStringLiteral("POST"), kPhoneCodePath), 1);
    QTRY_COMPARE_WITH_TIMEOUT(code_button->text(), QStringLiteral("再次发送(60)"), 20000);
    QVERIFY(!code_button->isEnabled());
}

// Password and code need six characters, the account something other than blanks, and the
// confirmation must not be empty. The rows sit on the border: abc123 passes and abc12 does not,
// and "abcd  " passes because its two blanks make six. Whether the passwords agree is left to the
// click, as DifferentPasswordsAreMarkedInline shows.
void PasswordResetTest::ConfirmButtonNeedsEveryField_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("every field") << "13800138001"
                                 << "abc123"
                                 << "abc123"
                                 << "123456" << true;
    QTest::newRow("five-character password") << "13800138001"
                                             << "abc12"
                                             << "abc12"
                                             << "123456" << false;
    QTest::newRow("no confirmation") << "13800138001"
                                     << "abc123"
                                     << ""
                                     << "123456" << false;
    QTest::newRow("five-digit code") << "13800138001"
                                     << "abc123"
                                     << "abc123"
                                     << "12345" << false;
    QTest::newRow("blank account") << "   "
                                   << "abc123"
                                   << "abc123"
                                   << "123456" << false;
    // Passwords count as typed, blanks included, as the login takes them.
    QTest::newRow("blanks in the password") << "13800138001"
                                            << "abcd  "
                                            << "abcd  "
                                            << "123456" << true;
}

void PasswordResetTest::ConfirmButtonNeedsEveryField()
{
    QFETCH(QString, account);
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QString, code);
    QFETCH(bool, enabled);
    LoginForm* form = ResetCard();
    QVERIFY(form);
    QVERIFY(!Button(form, "reset_confirm_button_")->isEnabled());
    Fill(form, account, password, confirmation, code);
    QCOMPARE(Button(form, "reset_confirm_button_")->isEnabled(), enabled);
}

// The confirm button is enabled even though the passwords differ, and the click compares them as
// typed: seven characters against six. The mismatch stops the road before the code check.
void PasswordResetTest::DifferentPasswordsAreMarkedInline()
{
    LoginForm* form = ResetCard();
    QVERIFY(form);
    // Trailing blanks make a different password.
    Fill(form, QStringLiteral("13800138001"), QStringLiteral("abc123 "), QStringLiteral("abc123"),
         QStringLiteral("123456"));
    Click(form, "reset_confirm_button_");
    QLabel* error = Child<QLabel>(form, "reset_password_error_label_");
    QVERIFY(error->isVisible());
    QCOMPARE(error->text(), QStringLiteral("两次密码不匹配"));
    QCOMPARE(Edit(form, "reset_password_line_edit_")->styleSheet(), kErrorBorder);
    // No code check goes out (bounded wait on the requests the platform saw).
    QVERIFY(!QTest::qWaitFor([&] { return RequestCount(platform_.get(), kVerifyPath) > 0; }, 200));

    // The blank completes abc123 to the same seven characters, and the edit clears the mark on the
    // password field as well.
    Type(Edit(form, "reset_confirm_line_edit_"), QStringLiteral(" "));
    QVERIFY(error->isHidden());
    QCOMPARE(Edit(form, "reset_password_line_edit_")->styleSheet(), kNormalBorder);
}

// Only error_code 3 belongs to the code field. The expired code has the same status 400 but
// error_code 4, and it ends in the toast like the server error and the missing answer.
void PasswordResetTest::CodeCheckFailures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("inline_error");
    QTest::newRow("wrong code") << 400 << QByteArray(R"({"error_code":3,"detail":"验证码错误"})") << true;
    QTest::newRow("expired code") << 400 << QByteArray(R"({"error_code":4,"detail":"验证码已过期"})")
                                  << false;
    QTest::newRow("server error") << 500 << QByteArray("<html></html>") << false;
    QTest::newRow("never answered") << 0 << QByteArray() << false;
}

// Both kinds of failure must hand the card back enabled and must not send the reset. The card is
// checked right after the click, then the request's form fields, and last the way the failure is
// shown.
void PasswordResetTest::CodeCheckFailures()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, inline_error);
    // The failure's toast closes at once; the seam still records it.
    MessageBoxForm::SetNextAnswer(1);
    if (status == 0) {
        platform_->SetHangingReply(QStringLiteral("POST"), kVerifyPath);
    } else {
        platform_->SetReply(QStringLiteral("POST"), kVerifyPath, status, body);
    }
    LoginForm* form = ResetCard();
    QVERIFY(form);
    ShortenLoginRoadBound();
    Fill(form, QStringLiteral("13800138001"), QStringLiteral("abc123"), QStringLiteral("abc123"),
         QStringLiteral("654321"));
    QWidget* card = Child<QWidget>(form, "forget_password_widget_");
    Click(form, "reset_confirm_button_");
    // Busy while the check runs.
    QVERIFY(!card->isEnabled());
    QVERIFY(WaitForRequests(platform_.get(), kVerifyPath));
    const QByteArray sent = platform_->Requests(kVerifyPath)[0].body;
    QCOMPARE(FormValue(sent, QStringLiteral("type")), QStringLiteral("password_reset"));
    QCOMPARE(FormValue(sent, QStringLiteral("identifier")), QStringLiteral("13800138001"));
    QCOMPARE(FormValue(sent, QStringLiteral("code")), QStringLiteral("654321"));
    QLabel* error = Child<QLabel>(form, "reset_code_error_label_");
    if (inline_error) {
        QTRY_VERIFY_WITH_TIMEOUT(error->isVisible(), 20000);
        QCOMPARE(error->text(), QStringLiteral("验证码错误"));
        QCOMPARE(Edit(form, "reset_code_line_edit_")->styleSheet(), kErrorBorder);
        QVERIFY(ShownTexts(1).isEmpty());
        QVERIFY(Button(form, "reset_confirm_button_")->isEnabled());
        QTest::keyClick(Edit(form, "reset_code_line_edit_"), Qt::Key_Backspace);
        QVERIFY(error->isHidden());
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(ShownTexts(1), QStringList{QStringLiteral("验证失败，请重新尝试")}, 20000);
        QVERIFY(error->isHidden());
        QVERIFY(Button(form, "reset_confirm_button_")->isEnabled());
    }
    QVERIFY(card->isEnabled());
    QCOMPARE(RequestCount(platform_.get(), QStringLiteral("/kquser-password-reset/")), 0);
}

void PasswordResetTest::FailedResetKeepsTheFields_data()
{
    QTest::addColumn<bool>("answered");
    QTest::newRow("server error") << true;
    QTest::newRow("never answered") << false;
}

// Here the code passes and the reset itself fails, so the card must stay open with its text for
// another try, unlike after a success, which empties it.
void PasswordResetTest::FailedResetKeepsTheFields()
{
    QFETCH(bool, answered);
    // The failure's toast closes at once; the seam still records it.
    MessageBoxForm::SetNextAnswer(1);
    const QString path = QStringLiteral("/kquser-password-reset/");
    if (answered) {
        platform_->SetReply(QStringLiteral("POST"), path, 500, "{}");
    } else {
        platform_->SetHangingReply(QStringLiteral("POST"), path);
    }
    LoginForm* form = ResetCard();
    QVERIFY(form);
    ShortenLoginRoadBound();
    Fill(form, QStringLiteral("13800138001"), QStringLiteral("abc123"), QStringLiteral("abc123"),
         QStringLiteral("123456"));
    Click(form, "reset_confirm_button_");
    QVERIFY(WaitForRequests(platform_.get(), path));
    // Looked at in the hanging row only: a 500 may already have been handled by now, and the card
    // would be enabled again.
    if (!answered) {
        // Busy while the reset runs.
        QVERIFY(!Child<QWidget>(form, "forget_password_widget_")->isEnabled());
    }
    QTRY_COMPARE_WITH_TIMEOUT(ShownTexts(1), QStringList{QStringLiteral("修改密码失败，请重新尝试")}, 20000);
    QVERIFY(Child<QWidget>(form, "forget_password_widget_")->isVisible());
    QVERIFY(Child<QWidget>(form, "forget_password_widget_")->isEnabled());
    QCOMPARE(Edit(form, "reset_account_line_edit_")->text(), QStringLiteral("13800138001"));
    QCOMPARE(Edit(form, "reset_password_line_edit_")->text(), QStringLiteral("abc123"));
    QCOMPARE(Edit(form, "reset_code_line_edit_")->text(), QStringLiteral("123456"));
}

// The account decides both the endpoint and the name of the form field that carries it.
void PasswordResetTest::ResetThenLoginWithTheNewPassword_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("key");
    QTest::newRow("phone") << "13800138001"
                           << "/kquser-password-reset/"
                           << "phone";
    QTest::newRow("e-mail") << "wangfang@velora.test"
                            << "/kquser-email-password-reset/"
                            << "email";
}

// Runs the road to its end: code, reset, the emptied card, then a login. The password has blanks
// inside and at both ends, so trimming it in either form would show in the request bodies compared
// here.
void PasswordResetTest::ResetThenLoginWithTheNewPassword()
{
    QFETCH(QString, account);
    QFETCH(QString, path);
    QFETCH(QString, key);
    // Blanks at either end are part of the password on every road.
    const QString password = QStringLiteral(" new pass 1 ");
    // The user organisations of these accounts come from the demo data; the
    // login after the reset must complete like any other.
    QPointer<LoginForm> form = ResetCard();
    QVERIFY(form);
    QTimer* timer = Timer(form, "reset_code_timer_");
    // With ticks an hour apart the countdown is still running when the reset succeeds, so finding
    // the timer stopped later shows that the success stopped it.
    timer->setInterval(3600000);
    Type(Edit(form, "reset_account_line_edit_"), account);
    Click(form, "reset_code_button_");
    QTRY_VERIFY_WITH_TIMEOUT(timer->isActive(), 20000);
    // The null account adds nothing to the one typed above; typing it again would double it.
    Fill(form, QString(), password, password, QStringLiteral("123456"));
    Click(form, "reset_confirm_button_");
    QTRY_VERIFY_WITH_TIMEOUT(Shown(form, "reset_success_widget_"), 20000);
    QVERIFY(Child<QWidget>(form, "forget_password_widget_")->isHidden());
    // value(0) gives an empty request when none was recorded, so the comparison fails instead of
    // reading past the list.
    const QByteArray body = platform_->Requests(path).value(0).body;
    QCOMPARE(FormValue(body, key), account);
    QCOMPARE(FormValue(body, QStringLiteral("password")), password);
    QVERIFY(!timer->isActive());

    Click(form, "go_login_button_");
    QVERIFY(Child<QWidget>(form, "center_container")->isVisible());
    Click(form, "forget_password_button_");
    // A finished reset must leave no password or code behind for the next use of the card.
    for (const char* field : {"reset_account_line_edit_", "reset_password_line_edit_",
                              "reset_confirm_line_edit_", "reset_code_line_edit_"}) {
        QVERIFY2(Edit(form, field)->text().isEmpty(), field);
    }
    QCOMPARE(Button(form, "reset_code_button_")->text(), QStringLiteral("获取验证码"));
    QVERIFY(Button(form, "reset_code_button_")->isEnabled());
    QVERIFY(ShownTexts(1).isEmpty());

    Click(form, "reset_return_button_");
    Type(Edit(form, "account_line_edit_"), account);
    Type(Edit(form, "password_line_edit_"), password);
    Click(form, "login_button_");
    // A completed login deletes its window, which turns the QPointer null; the form must not be
    // touched after this.
    QTRY_VERIFY_WITH_TIMEOUT(!form, 20000);
    QCOMPARE(FormValue(platform_->Requests(QStringLiteral("/api-auth/login/")).last().body,
                       QStringLiteral("password")),
             password);
}
