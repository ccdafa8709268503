/*
 * Takes one client process through a whole session: login by account, main window, log-out and a
 * second login window. What the windows show is checked side by side with what the fake platform
 * recorded, such as its open chat sockets and the log-out request. Results that arrive through the
 * event loop are waited for, up to 20 seconds each. The platform must be running before the client
 * is reset, and the teardown resets the client while the platform still exists.
 */
#include "EndToEndTest.h"

#include "LoginTestSupport.h"
#include "app/FirstWindow.h"
#include "login/LoginForm.h"
#include "mainwindow/MainForm.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/WidgetAccessHelper.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace logintest;
using namespace vltest;

void EndToEndTest::initTestCase()
{
    PrepareApplication();
    platform_ = vltest::StartDemoClientPlatform();
    QVERIFY(platform_);
    ResetClient(platform_.get());
}

void EndToEndTest::cleanupTestCase()
{
    ResetClient(platform_.get());
    platform_.reset();
}

void EndToEndTest::LoginMainWindowLogoutAndBack()
{
    ShowFirstWindow();
    // A guarded pointer, since the test later waits for it to turn null as proof that the login
    // window was destroyed and not merely hidden.
    QPointer<LoginForm> login = qobject_cast<LoginForm*>(WidgetAccessHelper::instance()->GetLoginForm());
    QVERIFY(login);
    QTRY_VERIFY_WITH_TIMEOUT(Child<QLabel>(login, "qrcode_logo_label_")->isVisible(), 20000);

    QTest::mouseClick(Child<QPushButton>(login, "switch_button_"), Qt::LeftButton);
    Type(Child<QLineEdit>(login, "account_line_edit_"), QStringLiteral("demo"));
    Type(Child<QLineEdit>(login, "password_line_edit_"), QStringLiteral("demo123456"));
    QTest::mouseClick(Child<QPushButton>(login, "login_button_"), Qt::LeftButton);

    // The main window, maximised, for the demo user and their organisation.
    QTRY_VERIFY_WITH_TIMEOUT(WidgetAccessHelper::instance()->GetMainForm() != nullptr, 20000);
    QPointer<QWidget> main_form = WidgetAccessHelper::instance()->GetMainForm();
    QVERIFY(qobject_cast<MainForm*>(main_form));
    QVERIFY(main_form->isVisible());
    QVERIFY(main_form->isMaximized());
    // The old login window outlives the appearance of the main one for a while, so its end is
    // waited for. LoginForms() then confirms that no other login window is left.
    QTRY_VERIFY_WITH_TIMEOUT(!login, 20000);
    QVERIFY(LoginForms().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(Child<QLabel>(main_form, "org_name_label_")->text(),
                              QStringLiteral("青禾教育研究院"), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(platform_->ConnectedClients(QStringLiteral("/chat")), 1, 20000);
    main_form->setGeometry(main_form->screen()->availableGeometry());
    QVERIFY(!SaveScreenshot(main_form, QStringLiteral("end_to_end_main_window")).isEmpty());

    // Log-out: the portrait opens the menu, its last row asks, "确定" confirms.
    QWidget* user_widget = Child<QWidget>(main_form, "user_widget_");
    // sendEvent delivers before it returns, so the menu can be checked straight away, with no wait
    // and no real pointer movement.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(user_widget, &enter);
    QWidget* menu = Child<QWidget>(main_form, "main_menu_");
    QVERIFY(menu && menu->isVisible());
    QPushButton* logout = nullptr;
    for (QPushButton* row : menu->findChildren<QPushButton*>()) {
        if (row->text() == QStringLiteral("退出登录")) {
            logout = row;
        }
    }
    QVERIFY(logout);
    // Must come before the click: the question is asked and answered while the click is being
    // handled, which is why its text can be compared right after.
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(logout, Qt::LeftButton);
    QCOMPARE(ShownTexts(0), QStringList{QStringLiteral("是否退出登录？")});

    // Back at a new login window; the main window is gone and so is the session.
    QTRY_VERIFY_WITH_TIMEOUT(!main_form, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(LoginForms().size(), 1, 20000);
    LoginForm* again = LoginForms()[0];
    QCOMPARE(WidgetAccessHelper::instance()->GetLoginForm(), again);
    QVERIFY(again->isVisible());
    QVERIFY(again->isMaximized());
    QCOMPARE(RequestCount(platform_.get(), QStringLiteral("/api-auth/logout/")), 1);
    // SavedUserInfo() adds the session id and the CSRF token only when they hold a value, so this
    // exact key list also proves that both are gone.
    QCOMPARE(SavedUserInfo().keys(), QStringList{QStringLiteral("organization")});
    // The header shows the organisation of the last session.
    QCOMPARE(Child<QLabel>(again, "title_label_")->text(), QStringLiteral("青禾教育研究院"));
    QTRY_COMPARE_WITH_TIMEOUT(platform_->ConnectedClients(QStringLiteral("/chat")), 0, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(Child<QLabel>(again, "qrcode_logo_label_")->isVisible(), 20000);
    again->setGeometry(again->screen()->availableGeometry());
    QVERIFY(!SaveScreenshot(again, QStringLiteral("end_to_end_after_logout")).isEmpty());
}
