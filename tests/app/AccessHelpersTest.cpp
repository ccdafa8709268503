/*
 * Checks that WidgetAccessHelper returns null for a window once it is destroyed, and that the end
 * of a replaced window leaves its successor registered. Both cases destroy their windows before
 * they finish, because the helper is one shared instance.
 */
#include "AccessHelpersTest.h"

#include "widgets/WidgetAccessHelper.h"

#include <QTest>
#include <QWidget>

#include <memory>

void AccessHelpersTest::DestroyedWindowsAreForgotten()
{
    WidgetAccessHelper* helper = WidgetAccessHelper::instance();
    auto main_form = std::make_unique<QWidget>();
    auto login_form = std::make_unique<QWidget>();
    helper->SetMainForm(main_form.get());
    helper->SetLoginForm(login_form.get());
    QCOMPARE(helper->GetMainForm(), main_form.get());
    QCOMPARE(helper->GetLoginForm(), login_form.get());

    // Log-out: the main window goes, a login window stays.
    main_form.reset();
    QCOMPARE(helper->GetMainForm(), nullptr);
    QCOMPARE(helper->GetLoginForm(), login_form.get());

    // A window closed with deferred deletion is forgotten once it is deleted.
    login_form.release()->deleteLater();
    // The retries run the event loop, which carries out the deferred deletion.
    QTRY_COMPARE(helper->GetLoginForm(), nullptr);
}

void AccessHelpersTest::ReplacedWindowIsNotClearedByItsPredecessor()
{
    WidgetAccessHelper* helper = WidgetAccessHelper::instance();
    auto old_login = std::make_unique<QWidget>();
    auto new_login = std::make_unique<QWidget>();
    helper->SetLoginForm(old_login.get());
    helper->SetLoginForm(new_login.get());
    // Clearing the entry without comparing windows would lose new_login here.
    old_login.reset();
    QCOMPARE(helper->GetLoginForm(), new_login.get());
    new_login.reset();
    QCOMPARE(helper->GetLoginForm(), nullptr);
}
