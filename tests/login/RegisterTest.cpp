/*
 * Drives the registration card of the login window through its real widgets against a demo
 * platform that runs for the whole class. A test opens a window, types and clicks, waits for the
 * asynchronous answer, then checks three things: the widgets' state, the texts shown in message
 * boxes and the requests the platform recorded. Canned or withheld replies must be set before the
 * click that causes the request, and answers to questions before the question opens. The platform
 * and the client's state are shared by the tests, so the reset before each one matters. Widgets,
 * timers and slots are found by name at run time.
 */
#include "RegisterTest.h"

#include "LoginTestSupport.h"
#include "login/LoginForm.h"
#include "widgets/MessageBoxForm.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

using namespace logintest;
using namespace vltest;

namespace {

// The same strings set the platform's replies and look up the requests it received, so a path
// changed here changes both sides of a test.
const QString kPhoneCheckPath = QStringLiteral("/kqphone-registered-check/");
const QString kEmailCheckPath = QStringLiteral("/kqemail-registered-check/");
const QString kPhoneCodePath = QStringLiteral("/kqverify-gen/");
const QString kEmailCodePath = QStringLiteral("/kqemailverify-gen/");
const QString kVerifyPath = QStringLiteral("/kqverify/");
const QString kOrgListPath = QStringLiteral("/kqorg-mine-organization/");

// The pairs of a form body, decoded.
QUrlQuery Form(const QByteArray& body)
{
    // A form body writes a blank as '+', which QUrlQuery would leave as a plus sign. A typed plus
    // arrives as %2B and is not touched here, so "a+b%2Bc" is read as "a b+c".
    QByteArray plus_as_space = body;
    plus_as_space.replace('+', "%20");
    return QUrlQuery(QString::fromLatin1(plus_as_space));
}

// FullyDecoded is needed to compare with typed text, since the default decoding keeps some
// characters percent-encoded. A missing key gives an empty string, so comparing it with a
// non-empty value fails as it should.
QString FormValue(const QByteArray& body, const QString& key)
{
    return Form(body).queryItemValue(key, QUrl::FullyDecoded);
}

// A new phone number for each use, so the demo platform never knows it yet.
QString NewPhone()
{
    // The clock sets the start once per process and the counter moves it on with each call. The
    // remainder is taken before the addition, so the sum stays between 10000000 and 99999998,
    // which is eight digits, and the prefix makes eleven. With next at 5 the number is
    // 13910000005.
    static qint64 next = QDateTime::currentMSecsSinceEpoch() % 80000000;
    return QStringLiteral("139") + QString::number(10000000 + next++ % 89999999);
}

}  // namespace

// Starting the platform once keeps the rows fast. If it does not start, the failed check here
// makes Qt Test skip the test functions, so they need not check platform_ themselves.
void RegisterTest::initTestCase()
{
    PrepareApplication();
    platform_ = vltest::StartDemoClientPlatform();
    QVERIFY(platform_);
}

// The client is reset first because the reset is handed the platform's pointer, which is null once
// platform_ has been released.
void RegisterTest::cleanupTestCase()
{
    ResetClient(platform_.get());
    platform_.reset();
}

// Qt Test calls this before each test and again before each data row. The tests compare exact
// request counts and whole lists of shown texts, so a row must not see those left by the row
// before.
void RegisterTest::init()
{
    ResetClient(platform_.get());
}

// The card opens on the phone form, so only the e-mail tests need the extra click. Null means that
// no window opened; callers check for it before they touch a widget.
LoginForm* RegisterTest::RegisterCard(bool email)
{
    LoginForm* form = OpenLoginWindow();
    if (!form) {
        return nullptr;
    }
    Click(form, "register_button_");
    if (email) {
        Click(form, "switch_email_button_");
    }
    return form;
}

// Reaches the password step by the phone form without asking for a code first, because the
// register button needs only a full number and six digits. The demo platform takes 123456 as the
// right code. A QVERIFY cannot stand here, since on failure it returns without a value; a warning
// and null tell the caller instead.
LoginForm* RegisterTest::PasswordStep(const QString& phone)
{
    LoginForm* form = RegisterCard(false);
    if (!form) {
        return nullptr;
    }
    Type(Edit(form, "phone_line_edit_"), phone);
    Type(Edit(form, "phone_code_line_edit_"), QStringLiteral("123456"));
    Click(form, "phone_register_button_");
    QWidget* step = Child<QWidget>(form, "set_password_widget_");
    // The wait keeps the event loop running, so the reply to the code check can arrive, and it
    // ends as soon as the step shows. Twenty seconds is only the upper bound.
    if (!QTest::qWaitFor([&]() { return step->isVisible(); }, 20000)) {
        qWarning("the password step did not show");
        return nullptr;
    }
    return form;
}

void RegisterTest::PhoneFieldTakesElevenDigits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("code_button");
    QTest::newRow("eleven digits") << "13912345678"
                                   << "13912345678" << true;
    QTest::newRow("ten digits") << "1391234567"
                                << "1391234567" << false;
    // The surplus digits are dropped from the end: the first eleven stay and the number counts as
    // complete.
    QTest::newRow("thirteen digits") << "1391234567890"
                                     << "13912345678" << true;
    // Refused characters are skipped one by one and do not end the input: 139, 12, 34 and 5678
    // join into eleven digits.
    QTest::newRow("letters between digits") << "139ab12-34 5678"
                                            << "13912345678" << true;
}

void RegisterTest::PhoneFieldTakesElevenDigits()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(bool, code_button);
    LoginForm* form = RegisterCard(false);
    QVERIFY(form);
    QVERIFY(!Button(form, "phone_code_button_")->isEnabled());
    Type(Edit(form, "phone_line_edit_"), typed);
    QCOMPARE(Edit(form, "phone_line_edit_")->text(), kept);
    QCOMPARE(Button(form, "phone_code_button_")->isEnabled(), code_button);
    // The code field takes six digits at most.
    Type(Edit(form, "phone_code_line_edit_"), QStringLiteral("12a34567"));
    // The letter is skipped and 7, the seventh digit, finds no room, which leaves 123456.
    QCOMPARE(Edit(form, "phone_code_line_edit_")->text(), QStringLiteral("123456"));
    // The code is complete in every row, so the register button now depends on the number alone
    // and must agree with the code button.
    QCOMPARE(Button(form, "phone_register_button_")->isEnabled(), code_button);
}

// Each row gives the keys typed and the text that must remain. The field judges character by
// character, so a refused key leaves the earlier text standing and later keys are still taken.
void RegisterTest::EmailFieldTakesWhatCanBecomeAnAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("address") << "new.user@velora.test"
                             << "new.user@velora.test";
    QTest::newRow("underscore") << "new_user@velora.cn"
                                << "new_user@velora.cn";
    QTest::newRow("blank and plus refused") << "a b+c@d.com"
                                            << "abc@d.com";
    QTest::newRow("leading at sign refused") << "@x"
                                             << "x";
    // The underscore is refused because it follows a dot; the b after it is accepted, which gives
    // a.b.
    QTest::newRow("separators may not follow one another") << "a._b@c.com"
                                                           << "a.b@c.com";
    // Long runs that can still become an address must not stall the field.
    QTest::newRow("thirty-two letters") << QString(40, QLatin1Char('a')) << QString(32, QLatin1Char('a'));
    QTest::newRow("long name before the at sign") << "zhangsanfeng2021teach@qinghe.cn"
                                                  << "zhangsanfeng2021teach@qinghe.cn";
    // Twenty pairs make forty characters; the limit of thirty-two keeps sixteen of them.
    QTest::newRow("letters and dots")
        << QStringLiteral("a.").repeated(20) << QStringLiteral("a.").repeated(16);
}

void RegisterTest::EmailFieldTakesWhatCanBecomeAnAddress()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    LoginForm* form = RegisterCard(true);
    QVERIFY(form);
    Type(Edit(form, "email_line_edit_"), typed);
    QCOMPARE(Edit(form, "email_line_edit_")->text(), kept);
    // This holds for the rows "x" and thirty-two letters too, so the code button does not wait for
    // a complete address.
    QVERIFY(Button(form, "email_code_button_")->isEnabled());
}

// Each row after the first spoils one field and leaves the other two good, so a failure points to
// the field whose check is missing.
void RegisterTest::EmailRegisterButtonNeedsEveryField_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("institution");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("all three") << "a@b.cn"
                               << "123456"
                               << "青禾教育研究院" << true;
    QTest::newRow("no institution") << "a@b.cn"
                                    << "123456"
                                    << "" << false;
    QTest::newRow("five-digit code") << "a@b.cn"
                                     << "12345"
                                     << "青禾教育研究院" << false;
    QTest::newRow("no address") << ""
                                << "123456"
                                << "青禾教育研究院" << false;
}

void RegisterTest::EmailRegisterButtonNeedsEveryField()
{
    QFETCH(QString, email);
    QFETCH(QString, code);
    QFETCH(QString, institution);
    QFETCH(bool, enabled);
    LoginForm* form = RegisterCard(true);
    QVERIFY(form);
    Type(Edit(form, "email_line_edit_"), email);
    Type(Edit(form, "email_code_line_edit_"), code);
    Type(Edit(form, "institution_line_edit_"), institution);
    QCOMPARE(Button(form, "email_register_button_")->isEnabled(), enabled);
    // Editing the institution alone decides it again.
    if (enabled) {
        Edit(form, "institution_line_edit_")->clear();
        QVERIFY(!Button(form, "email_register_button_")->isEnabled());
    }
}

// Both identifiers must already have an account on the demo platform, or the check would let the
// code request through.
void RegisterTest::RegisteredIdentifierGetsNoCode_data()
{
    QTest::addColumn<bool>("email");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("check_path");
    QTest::addColumn<QString>("code_path");
    QTest::newRow("phone") << false << "13800138000" << kPhoneCheckPath << kPhoneCodePath;
    QTest::newRow("e-mail") << true << "demo@velora.test" << kEmailCheckPath << kEmailCodePath;
}

// Asking for a code takes two requests: a check whether the identifier is registered, then the
// code itself. Here the check finds an account, so the second must not follow and the user is told
// to log in.
void RegisterTest::RegisteredIdentifierGetsNoCode()
{
    QFETCH(bool, email);
    QFETCH(QString, identifier);
    QFETCH(QString, check_path);
    QFETCH(QString, code_path);
    LoginForm* form = RegisterCard(email);
    QVERIFY(form);
    QLineEdit* field = Edit(form, email ? "email_line_edit_" : "phone_line_edit_");
    QPushButton* code_button = Button(form, email ? "email_code_button_" : "phone_code_button_");
    Type(field, identifier);
    QTest::mouseClick(code_button, Qt::LeftButton);
    // In these tests ShownTexts(1) reads the toasts and ShownTexts(0) the questions. Comparing the
    // whole list also proves that no other toast appeared.
    QTRY_COMPARE_WITH_TIMEOUT(ShownTexts(1), QStringList{QStringLiteral("该账号已存在，请尝试登录")}, 20000);
    QCOMPARE(RequestCount(platform_.get(), check_path), 1);
    QCOMPARE(platform_->Requests(check_path)[0].QueryItem(email ? QStringLiteral("email")
                                                                : QStringLiteral("phone")),
             identifier);
    QCOMPARE(RequestCount(platform_.get(), code_path), 0);
    QVERIFY(!code_button->isEnabled());
    // Editing the identifier frees the button again.
    QTest::keyClick(field, Qt::Key_Backspace);
    // The last character is typed back, so the field ends with the same registered identifier. It
    // is the act of editing that frees the button, not a different value.
    QTest::keyClick(field, identifier.at(identifier.size() - 1).toLatin1());
    QVERIFY(code_button->isEnabled());
}

// Neither identifier may have an account, as the countdown begins only once the check has passed
// and the code was asked for.
void RegisterTest::CodeButtonCountsDown_data()
{
    QTest::addColumn<bool>("email");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("code_path");
    QTest::addColumn<QString>("idle_text");
    QTest::newRow("phone") << false << NewPhone() << kPhoneCodePath << "获取短信验证码";
    QTest::newRow("e-mail") << true << "count.down@velora.test" << kEmailCodePath << "获取邮箱验证码";
}

// Follows one code request from the click to the end of its countdown, calling the tick slot by
// hand so that sixty seconds pass at once.
void RegisterTest::CodeButtonCountsDown()
{
    QFETCH(bool, email);
    QFETCH(QString, identifier);
    QFETCH(QString, code_path);
    QFETCH(QString, idle_text);
    LoginForm* form = RegisterCard(email);
    QVERIFY(form);
    // The test is the clock: the timer runs but never fires by itself.
    QTimer* timer = Timer(form, email ? "email_code_timer_" : "phone_code_timer_");
    timer->setInterval(3600000);
    // The slots are called by name through the meta object, so renaming one in the form still
    // compiles and shows only as a failing text comparison below.
    const char* tick = email ? "UpdateVerifyEmailCodeTimer" : "UpdateVerifyPhoneCodeTimer";
    QPushButton* code_button = Button(form, email ? "email_code_button_" : "phone_code_button_");

    Type(Edit(form, email ? "email_line_edit_" : "phone_line_edit_"), identifier);
    QTest::mouseClick(code_button, Qt::LeftButton);
    // The button is blocked by the click itself, before any reply, so a second click cannot send a
    // second request.
    QVERIFY(!code_button->isEnabled());
    QVERIFY(WaitForRequests(platform_.get(), code_path));
    const QByteArray body = platform_->Requests(code_path)[0].body;
    QCOMPARE(FormValue(body, QStringLiteral("type")), QStringLiteral("register"));
    QCOMPARE(FormValue(body, QStringLiteral("identifier")), identifier);
    QCOMPARE(FormValue(body, QStringLiteral("app")), QStringLiteral("Velora"));
    QTRY_VERIFY(timer->isActive());
    // Starting the timer does not change the text; the first tick does.
    QCOMPARE(code_button->text(), idle_text);
    QVERIFY(!code_button->isEnabled());

    // The other form does not stop it.
    Click(form, email ? "switch_phone_button_" : "switch_email_button_");
    Click(form, email ? "switch_email_button_" : "switch_phone_button_");
    // Sixty ticks show 60 down to 1. The tick after the loop, the sixty-first, restores the text,
    // frees the button and stops the timer.
    for (int second = 60; second >= 1; --second) {
        QMetaObject::invokeMethod(form, tick);
        QCOMPARE(code_button->text(), QString::number(second) + QStringLiteral("秒后可重新获取"));
        QVERIFY(!code_button->isEnabled());
        // A change of the identifier does not free the button early.
        if (second == 30) {
            QTest::keyClick(Edit(form, email ? "email_line_edit_" : "phone_line_edit_"), Qt::Key_Backspace);
            QVERIFY(!code_button->isEnabled());
        }
    }
    QMetaObject::invokeMethod(form, tick);
    QCOMPARE(code_button->text(), idle_text);
    QVERIFY(code_button->isEnabled());
    QVERIFY(!timer->isActive());
    // One request in all, counted after the switch between the forms and the full countdown, so
    // neither of them asked for another code.
    QCOMPARE(RequestCount(platform_.get(), code_path), 1);
}

void RegisterTest::CountdownStartsAndStopsByName_data()
{
    QTest::addColumn<bool>("email");
    QTest::newRow("phone") << false;
    QTest::newRow("e-mail") << true;
}

void RegisterTest::CountdownStartsAndStopsByName()
{
    QFETCH(bool, email);
    LoginForm* form = RegisterCard(email);
    QVERIFY(form);
    // The two slots take a bool, and invokeMethod matches name and argument type at run time. Its
    // result is checked here because a call that found no slot would otherwise look like a
    // countdown that does nothing.
    const char* slot = email ? "SetVerifyEmailCodeTimerRunning" : "SetVerifyPhoneCodeTimerRunning";
    QTimer* timer = Timer(form, email ? "email_code_timer_" : "phone_code_timer_");
    timer->setInterval(3600000);
    QPushButton* code_button = Button(form, email ? "email_code_button_" : "phone_code_button_");
    Type(Edit(form, email ? "email_line_edit_" : "phone_line_edit_"),
         email ? QStringLiteral("a@b.cn") : NewPhone());
    // The button must be free beforehand, or finding it blocked later would say nothing about the
    // countdown.
    QVERIFY(code_button->isEnabled());

    // Reachable only through the meta object: stopping an idle countdown does nothing.
    QVERIFY(QMetaObject::invokeMethod(form, slot, Q_ARG(bool, false)));
    QVERIFY(!timer->isActive());
    QVERIFY(code_button->isEnabled());
    QVERIFY(QMetaObject::invokeMethod(form, slot, Q_ARG(bool, true)));
    QVERIFY(timer->isActive());
    QVERIFY(!code_button->isEnabled());
    QVERIFY(
        QMetaObject::invokeMethod(form, email ? "UpdateVerifyEmailCodeTimer" : "UpdateVerifyPhoneCodeTimer"));
    QCOMPARE(code_button->text(), QStringLiteral("60秒后可重新获取"));
    QVERIFY(QMetaObject::invokeMethod(form, slot, Q_ARG(bool, false)));
    QVERIFY(!timer->isActive());
    QVERIFY(code_button->isEnabled());
    QCOMPARE(code_button->text(),
             email ? QStringLiteral("获取邮箱验证码") : QStringLiteral("获取短信验证码"));
    // The countdown is separate from the request: starting it by name sends nothing to the
    // platform.
    QCOMPARE(RequestCount(platform_.get(), email ? kEmailCodePath : kPhoneCodePath), 0);
}

void RegisterTest::CountdownByNameBeforeTheCardIsMade_data()
{
    // Columns and rows go to the test whose data function is running, so calling the other
    // function fills this test's table with the same two rows.
    CountdownStartsAndStopsByName_data();
}

// The card is made only when first needed, while the timers belong to the window from the start.
// The slots can therefore be called before the widgets they act on exist.
void RegisterTest::CountdownByNameBeforeTheCardIsMade()
{
    QFETCH(bool, email);
    LoginForm* form = OpenLoginWindow();
    QVERIFY(form);
    const char* slot = email ? "SetVerifyEmailCodeTimerRunning" : "SetVerifyPhoneCodeTimerRunning";
    QTimer* timer = Timer(form, email ? "email_code_timer_" : "phone_code_timer_");
    timer->setInterval(3600000);

    // Stopping, a tick and leaving the registration neither need the card
    // nor make it.
    QVERIFY(QMetaObject::invokeMethod(form, slot, Q_ARG(bool, false)));
    QVERIFY(
        QMetaObject::invokeMethod(form, email ? "UpdateVerifyEmailCodeTimer" : "UpdateVerifyPhoneCodeTimer"));
    QVERIFY(QMetaObject::invokeMethod(form, "OnSwitchButtonClicked"));
    // The absence of the card is the expected result, so findChild is asked directly for a null
    // pointer.
    QVERIFY(!form->findChild<QWidget*>(QStringLiteral("register_widget_")));
    QVERIFY(Child<QWidget>(form, "center_container")->isVisible());

    // Starting one makes the card: the user who opens it finds it counting.
    QVERIFY(QMetaObject::invokeMethod(form, slot, Q_ARG(bool, true)));
    QVERIFY(timer->isActive());
    Click(form, "register_button_");
    if (email) {
        Click(form, "switch_email_button_");
    }
    QPushButton* code_button = Button(form, email ? "email_code_button_" : "phone_code_button_");
    QVERIFY(code_button->isVisible());
    QVERIFY(!code_button->isEnabled());
}

// The rows fail either of the two requests in turn. The toast tells which one failed, and the text
// in the server's detail must not reach the user.
void RegisterTest::CodeRequestFailures_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");  // 0: never answered
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("toast");
    const QByteArray detail = R"({"detail":"服务器错误"})";
    QTest::newRow("registered-state check")
        << "GET" << kPhoneCheckPath << 500 << detail << "加载失败，请重新尝试";
    QTest::newRow("code request") << "POST" << kPhoneCodePath << 500 << detail
                                  << "获取验证码失败，请重新尝试";
    QTest::newRow("registered-state check never answered")
        << "GET" << kPhoneCheckPath << 0 << QByteArray() << "加载失败，请重新尝试";
    QTest::newRow("code request never answered")
        << "POST" << kPhoneCodePath << 0 << QByteArray() << "获取验证码失败，请重新尝试";
    // A state the client cannot read is no answer that the number is free.
    QTest::newRow("registered-state check not JSON")
        << "GET" << kPhoneCheckPath << 200 << QByteArray("<html></html>") << "加载失败，请重新尝试";
}

void RegisterTest::CodeRequestFailures()
{
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, toast);
    // The failure's toast closes at once; the seam still records it.
    MessageBoxForm::SetNextAnswer(1);
    if (status == 0) {
        platform_->SetHangingReply(method, path);
    } else {
        platform_->SetReply(method, path, status, body);
    }
    LoginForm* form = RegisterCard(false);
    QVERIFY(form);
    // In the rows with status 0 no reply ever comes, so only the client's own time limit can raise
    // the toast, and it has to run out within the twenty seconds waited for below.
    ShortenLoginRoadBound();
    Type(Edit(form, "phone_line_edit_"), NewPhone());
    Click(form, "phone_code_button_");
    QTRY_COMPARE_WITH_TIMEOUT(ShownTexts(1), QStringList{toast}, 20000);
    // A failure must leave the way open to try again: the button is free and no countdown is
    // running.
    QVERIFY(Button(form, "phone_code_button_")->isEnabled());
    QVERIFY(!Timer(form, "phone_code_timer_")->isActive());
    // When the check fails the code is never requested; when the code request fails it was sent
    // once and not repeated.
    QCOMPARE(RequestCount(platform_.get(), kPhoneCodePath), path == kPhoneCodePath ? 1 : 0);
}

// A refused code must cost the user nothing: the forms stay in view with number and code as typed,
// so one digit can be corrected.
void RegisterTest::WrongCodeKeepsTheForms()
{
    LoginForm* form = RegisterCard(false);
    QVERIFY(form);
    const QString phone = NewPhone();
    Type(Edit(form, "phone_line_edit_"), phone);
    Type(Edit(form, "phone_code_line_edit_"), QStringLiteral("654321"));
    Click(form, "phone_register_button_");
    QTRY_COMPARE_WITH_TIMEOUT(ShownTexts(1), QStringList{QStringLiteral("验证失败，请重新尝试")}, 20000);
    // value(0) gives an empty request when none was received, so the comparisons below fail
    // cleanly where an index would run past the list.
    const QByteArray body = platform_->Requests(kVerifyPath).value(0).body;
    QCOMPARE(FormValue(body, QStringLiteral("type")), QStringLiteral("register"));
    QCOMPARE(FormValue(body, QStringLiteral("identifier")), phone);
    QCOMPARE(FormValue(body, QStringLiteral("code")), QStringLiteral("654321"));
    QVERIFY(Child<QWidget>(form, "register_forms_widget_")->isVisible());
    QVERIFY(Child<QWidget>(form, "set_password_widget_")->isHidden());
    QCOMPARE(Edit(form, "phone_line_edit_")->text(), phone);
    QCOMPARE(Edit(form, "phone_code_line_edit_")->text(), QStringLiteral("654321"));
}

// Both rows leave a POST unanswered, one from the forms and one from the password step, to show
// that neither part of the card stays blocked.
void RegisterTest::SilentServerEndsTheStep_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("step");  // the part of the card the request leaves from
    QTest::addColumn<QString>("toast");
    QTest::newRow("code check") << kVerifyPath << "register_forms_widget_"
                                << "验证失败，请重新尝试";
    QTest::newRow("registration") << "/kquser-register/"
                                  << "set_password_widget_"
                                  << "注册失败，请重新尝试";
}

void RegisterTest::SilentServerEndsTheStep()
{
    QFETCH(QString, path);
    QFETCH(QString, step);
    QFETCH(QString, toast);
    // The failure's toast closes at once; the seam still records it.
    MessageBoxForm::SetNextAnswer(1);
    const bool registration = step == QLatin1String("set_password_widget_");
    // The password step is reached before the limit is shortened and the reply withheld, so the
    // code check on the way there runs under normal conditions.
    LoginForm* form = registration ? PasswordStep(NewPhone()) : RegisterCard(false);
    QVERIFY(form);
    ShortenLoginRoadBound();
    platform_->SetHangingReply(QStringLiteral("POST"), path);
    const char* button = registration ? "start_app_button_" : "phone_register_button_";
    if (registration) {
        Type(Edit(form, "first_password_line_edit_"), QStringLiteral("secret12"));
        Type(Edit(form, "second_password_line_edit_"), QStringLiteral("secret12"));
    } else {
        Type(Edit(form, "phone_line_edit_"), NewPhone());
        Type(Edit(form, "phone_code_line_edit_"), QStringLiteral("123456"));
    }
    QWidget* part = Child<QWidget>(form, step.toLatin1().constData());
    Click(form, button);
    // Busy while the request runs.
    QVERIFY(!part->isEnabled());
    QVERIFY(WaitForRequests(platform_.get(), path));
    // Disabling the part disables the button inside it, so the request cannot be sent twice.
    QVERIFY(!Button(form, button)->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(ShownTexts(1), QStringList{toast}, 20000);
    // The step stays as it was and takes input again.
    QVERIFY(part->isVisible());
    QVERIFY(part->isEnabled());
    QVERIFY(Button(form, button)->isEnabled());
    // The organisation list is asked for by the login that follows a registration. None was
    // requested, so the failed step did not go on to log in.
    QCOMPARE(RequestCount(platform_.get(), kOrgListPath), 0);
}

void RegisterTest::StartButtonNeedsTwoEqualPasswords_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("equal, six characters") << "secret"
                                           << "secret" << true;
    QTest::newRow("equal, five characters") << "secre"
                                            << "secre" << false;
    QTest::newRow("case differs") << "Secret1"
                                  << "secret1" << false;
    QTest::newRow("different") << "secret1"
                               << "secret2" << false;
    // The first text has seventeen letters. The field drops the q, and the sixteen that remain
    // equal the second text.
    QTest::newRow("cut at sixteen") << "abcdefghijklmnopq"
                                    << "abcdefghijklmnop" << true;
}

void RegisterTest::StartButtonNeedsTwoEqualPasswords()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, enabled);
    LoginForm* form = PasswordStep(NewPhone());
    QVERIFY(form);
    // A passed code check leaves the forms cleared behind the step.
    QVERIFY(Edit(form, "phone_line_edit_")->text().isEmpty());
    QVERIFY(Child<QWidget>(form, "register_forms_widget_")->isHidden());
    Type(Edit(form, "first_password_line_edit_"), first);
    Type(Edit(form, "second_password_line_edit_"), second);
    QCOMPARE(Button(form, "start_app_button_")->isEnabled(), enabled);
}

// Each button is pressed twice, since it must both show the password and hide it again.
void RegisterTest::EyeButtonsShowThePasswords()
{
    LoginForm* form = PasswordStep(NewPhone());
    QVERIFY(form);
    // make_pair turns the names into const char pointers. Without that, literals of different
    // lengths would have different types and could not share one list.
    for (const auto& pair : {std::make_pair("first_eye_button_", "first_password_line_edit_"),
                             std::make_pair("second_eye_button_", "second_password_line_edit_")}) {
        QLineEdit* edit = Edit(form, pair.second);
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        Click(form, pair.first);
        QCOMPARE(edit->echoMode(), QLineEdit::Normal);
        Click(form, pair.first);
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
    }
}

void RegisterTest::ReturnButtonAsksFirst()
{
    LoginForm* form = PasswordStep(NewPhone());
    QVERIFY(form);
    Type(Edit(form, "first_password_line_edit_"), QStringLiteral("secret1"));
    // The answer is set before the click because the question opens and is answered inside it,
    // which is why the text can be compared right after without waiting. Answer 0 declines and
    // keeps the step and its input; 1 confirms and clears them.
    MessageBoxForm::SetNextAnswer(0);
    Click(form, "return_button_");
    QCOMPARE(ShownTexts(0), QStringList{QStringLiteral("是否重新注册？")});
    QVERIFY(Child<QWidget>(form, "set_password_widget_")->isVisible());
    QCOMPARE(Edit(form, "first_password_line_edit_")->text(), QStringLiteral("secret1"));

    MessageBoxForm::SetNextAnswer(1);
    Click(form, "return_button_");
    QVERIFY(Child<QWidget>(form, "set_password_widget_")->isHidden());
    QVERIFY(Child<QWidget>(form, "register_forms_widget_")->isVisible());
    QVERIFY(Edit(form, "first_password_line_edit_")->text().isEmpty());
}

void RegisterTest::QuestionOutlivedByTheWindow_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("question");
    QTest::newRow("back to the forms") << "return_button_" << QStringLiteral("是否重新注册？");
    QTest::newRow("back to the login") << "login_switch_button_" << QStringLiteral("是否放弃注册？");
}

void RegisterTest::QuestionOutlivedByTheWindow()
{
    QFETCH(QString, button);
    QFETCH(QString, question);
    LoginForm* form = PasswordStep(NewPhone());
    QVERIFY(form);
    // The window closes while the question is open, as when a login of the
    // other road ends meanwhile; the confirmed answer finds nothing to clear.
    const QPointer<LoginForm> window(form);
    // The callback runs while the question is open. It holds the guarded pointer by copy, which
    // turns null when the window is deleted, and the wait inside it lets that deletion happen. The
    // raw form pointer must not be used after the click.
    MessageBoxForm::SetNextAnswer(1, [window] {
        window->close();
        QTRY_VERIFY(window.isNull());
    });
    Click(form, button.toLatin1().constData());
    QCOMPARE(ShownTexts(0), QStringList{question});
    // A failed check inside the callback leaves only the callback, so the test repeats it here.
    QVERIFY(window.isNull());
}

void RegisterTest::LeavingTheFormsClearsThemAndStopsTheCountdown()
{
    LoginForm* form = RegisterCard(false);
    QVERIFY(form);
    Type(Edit(form, "phone_line_edit_"), NewPhone());
    Type(Edit(form, "phone_code_line_edit_"), QStringLiteral("123"));
    Click(form, "phone_code_button_");
    // The countdown must really be running before the card is left, or finding it stopped
    // afterwards would prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(Timer(form, "phone_code_timer_")->isActive(), 20000);
    Click(form, "login_switch_button_");
    // Only the password step asks before it is given up; half-filled forms are cleared without a
    // question.
    QVERIFY(ShownTexts(0).isEmpty());
    QVERIFY(Child<QWidget>(form, "center_container")->isVisible());
    QVERIFY(!Timer(form, "phone_code_timer_")->isActive());
    QVERIFY(Edit(form, "phone_line_edit_")->text().isEmpty());
    QVERIFY(Edit(form, "phone_code_line_edit_")->text().isEmpty());
    QCOMPARE(Button(form, "phone_code_button_")->text(), QStringLiteral("获取短信验证码"));
    // Back on the card: no number, so no code can be asked for.
    Click(form, "register_button_");
    QVERIFY(!Button(form, "phone_code_button_")->isEnabled());
    Type(Edit(form, "phone_line_edit_"), NewPhone());
    QVERIFY(Button(form, "phone_code_button_")->isEnabled());
}

// Leaves by the switch to the login, where the return button leads back to the forms. Declining
// keeps both card and password; confirming also resets the card, so the next visit starts on the
// forms.
void RegisterTest::LeavingThePasswordStepAsksFirst()
{
    LoginForm* form = PasswordStep(NewPhone());
    QVERIFY(form);
    Type(Edit(form, "first_password_line_edit_"), QStringLiteral("secret1"));
    MessageBoxForm::SetNextAnswer(0);
    Click(form, "login_switch_button_");
    QCOMPARE(ShownTexts(0), QStringList{QStringLiteral("是否放弃注册？")});
    QVERIFY(Child<QWidget>(form, "register_widget_")->isVisible());
    QVERIFY(Child<QWidget>(form, "set_password_widget_")->isVisible());
    QCOMPARE(Edit(form, "first_password_line_edit_")->text(), QStringLiteral("secret1"));

    MessageBoxForm::SetNextAnswer(1);
    Click(form, "login_switch_button_");
    QVERIFY(Child<QWidget>(form, "center_container")->isVisible());
    QVERIFY(Child<QWidget>(form, "register_widget_")->isHidden());
    QVERIFY(Edit(form, "first_password_line_edit_")->text().isEmpty());
    // Registration opens on its forms again.
    Click(form, "register_button_");
    QVERIFY(Child<QWidget>(form, "register_forms_widget_")->isVisible());
    QVERIFY(Child<QWidget>(form, "set_password_widget_")->isHidden());
}

// Registration runs straight on into the ordinary login with the new account. The toast waited for
// comes at the end of that chain, so the requests checked after it have all been recorded and need
// no waits of their own.
void RegisterTest::PhoneRegistrationLogsInOnTheAccountRoad()
{
    const QString phone = NewPhone();
    LoginForm* form = PasswordStep(phone);
    QVERIFY(form);
    Type(Edit(form, "first_password_line_edit_"), QStringLiteral("secret12"));
    Type(Edit(form, "second_password_line_edit_"), QStringLiteral("secret12"));
    Click(form, "start_app_button_");

    // A new user belongs to no organisation: refused, and on the step still.
    QTRY_COMPARE_WITH_TIMEOUT(ShownTexts(1), QStringList{QStringLiteral("非机构用户无法登录使用企业版")},
                              20000);
    const QByteArray registered = platform_->Requests(QStringLiteral("/kquser-register/")).value(0).body;
    QCOMPARE(FormValue(registered, QStringLiteral("phone")), phone);
    // The nickname ends in the number's last four digits: 13910000005 becomes 用户0005.
    QCOMPARE(FormValue(registered, QStringLiteral("nickname")), QStringLiteral("用户") + phone.right(4));
    QCOMPARE(FormValue(registered, QStringLiteral("password")), QStringLiteral("secret12"));
    QCOMPARE(platform_->Requests(QStringLiteral("/kqget-real-username/"))
                 .value(0)
                 .QueryItem(QStringLiteral("inputUsername")),
             phone);
    const QList<vltest::ReceivedRequest> logins = platform_->Requests(QStringLiteral("/api-auth/login/"));
    // Two requests reach the login address and the second carries the name and password, hence
    // index 1. The size is compared first, so the index is valid.
    QCOMPARE(logins.size(), 2);
    QCOMPARE(FormValue(logins[1].body, QStringLiteral("username")), phone);
    QCOMPARE(FormValue(logins[1].body, QStringLiteral("password")), QStringLiteral("secret12"));
    QCOMPARE(RequestCount(platform_.get(), kOrgListPath), 1);
    QVERIFY(Child<QWidget>(form, "set_password_widget_")->isVisible());
    // The login was refused, so nothing about the user may be left saved.
    QVERIFY(SavedUserInfo().isEmpty());
}

void RegisterTest::RetriedEmailRegistrationSendsTheInstitution()
{
    // The canned failure is used up by the first attempt, since times is 1. The second click then
    // meets the platform's normal answer.
    QJsonObject failure{
        {QStringLiteral("method"), QStringLiteral("POST")},
        {QStringLiteral("path"), QStringLiteral("/kquser-email-register/")},
        {QStringLiteral("status"), 500},
        {QStringLiteral("json"), QJsonObject{{QStringLiteral("detail"), QStringLiteral("稍后再试")}}},
        {QStringLiteral("times"), 1}};
    platform_->Control(QStringLiteral("POST"), QStringLiteral("/replies"), failure);

    LoginForm* form = RegisterCard(true);
    QVERIFY(form);
    const QString address =
        QStringLiteral("a.bc%1@velora.test").arg(QDateTime::currentMSecsSinceEpoch() % 100000);
    Type(Edit(form, "email_line_edit_"), address);
    Type(Edit(form, "email_code_line_edit_"), QStringLiteral("123456"));
    Type(Edit(form, "institution_line_edit_"), QStringLiteral("青禾教育研究院"));
    Click(form, "email_register_button_");
    QTRY_VERIFY_WITH_TIMEOUT(Child<QWidget>(form, "set_password_widget_")->isVisible(), 20000);
    Type(Edit(form, "first_password_line_edit_"), QStringLiteral("secret12"));
    Type(Edit(form, "second_password_line_edit_"), QStringLiteral("secret12"));
    MessageBoxForm::SetNextAnswer(1);
    Click(form, "start_app_button_");
    QTRY_COMPARE_WITH_TIMEOUT(ShownTexts(1), QStringList{QStringLiteral("注册失败，请重新尝试")}, 20000);
    QVERIFY(Child<QWidget>(form, "set_password_widget_")->isVisible());

    // Nothing is typed again: the passwords and everything taken from the forms must have survived
    // the failed attempt.
    Click(form, "start_app_button_");
    // The list grows, so the wait is for its second entry; the first is still the failure of the
    // first attempt.
    QTRY_COMPARE_WITH_TIMEOUT(ShownTexts(1).size(), 2, 20000);
    const QList<vltest::ReceivedRequest> attempts =
        platform_->Requests(QStringLiteral("/kquser-email-register/"));
    QCOMPARE(attempts.size(), 2);
    for (const vltest::ReceivedRequest& attempt : attempts) {
        // The institution was entered on the forms, one step earlier. Both attempts must carry it,
        // so the client may not discard it after the first.
        QCOMPARE(FormValue(attempt.body, QStringLiteral("institution")), QStringLiteral("青禾教育研究院"));
        QCOMPARE(FormValue(attempt.body, QStringLiteral("email")), address);
        // The nickname is made of the address's first four characters, dot included.
        QCOMPARE(FormValue(attempt.body, QStringLiteral("nickname")), QStringLiteral("用户a.bc"));
    }
    // This refusal comes from the login, not the registration, and so shows that the second
    // attempt did register the user.
    QCOMPARE(ShownTexts(1).last(), QStringLiteral("非机构用户无法登录使用企业版"));
}
