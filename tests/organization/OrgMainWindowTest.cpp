/*
 * Opens the organisation forms from within the real main window and checks that a change made in
 * one of them reaches the lists, the top bar and the session. A test gets a fresh window on a
 * restarted demo, and the request log is emptied once the window is open, so request counts start
 * from the test's own actions. Forms are found as children of the window or of its content widget.
 * What a click does directly is checked at once, while what depends on a reply is waited for.
 */
#include "OrgMainWindowTest.h"

#include "DemoScene.h"
#include "MainWindowTestSupport.h"
#include "OrgTestSupport.h"
#include "WidgetHelpers.h"
#include "common/SignalForwarder.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MainFormContentWidget.h"
#include "mainwindow/MainFormStressForm.h"
#include "mainwindow/MainFormTopWidget.h"
#include "mainwindow/MainMenuFrom.h"
#include "organization/CheckOrgInfoForm.h"
#include "organization/CreateOrganizationForm.h"
#include "organization/ImportMemberForm.h"
#include "organization/MyOrgListForm.h"
#include "organization/OrganizationInfoItemWidget.h"
#include "organization/OrganizationItemWidget.h"
#include "organization/OrganizationShareForm.h"
#include "organization/OrganizationViewForm.h"
#include "session/CurrentUserInfo.h"
#include "widgets/ElidedLabel.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/WidgetAccessHelper.h"
#include "widgets/list/ListForm.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace orgtest;
using vltest::Button;
using vltest::Child;

namespace {

// Chooses the main menu's row of that text.
void ChooseFromMainMenu(MainForm* window, const QString& text)
{
    // The hover comes first, since the menu is looked up right after it. A text that matches no
    // row records a failure, but QFAIL returns only from this helper, so the calling test goes on.
    mwtest::HoverUserPortrait(window);
    for (QPushButton* row : window->findChild<MainMenuFrom*>()->findChildren<QPushButton*>()) {
        if (row->text() == text) {
            QTest::mouseClick(row, Qt::LeftButton);
            return;
        }
    }
    QFAIL("no such row");
}

// An organisation's header reads as H and its id, such as H201, and a circle as its bare id.
QStringList OrganizationRows(MainForm* window)
{
    return mwtest::RowTexts(Child<ListForm>(window->content_widget(), "org_group_list_form_"));
}

}  // namespace

void OrgMainWindowTest::initTestCase()
{
    platform_ = StartDemo();
    QVERIFY(platform_);
}

void OrgMainWindowTest::init()
{
    MessageBoxForm::ResetSeam();
    QVERIFY(RestartDemo(platform_.get()));
    // The order counts: demo and list cache are reset before the window opens, and the request log
    // is cleared last to drop what arrived during the opening.
    mwtest::ClearListCache();
    window_ = mwtest::OpenDemoMainWindow();
    QVERIFY(window_);
    platform_->ClearRequests();
}

void OrgMainWindowTest::cleanup()
{
    // The helper is a singleton that outlives the window, so it has to let go of the pointer
    // before the window is deleted.
    WidgetAccessHelper::instance()->SetMainForm(nullptr);
    delete window_;
    // Null again, so that a cleanup after an init that stopped early has nothing to delete.
    window_ = nullptr;
}

void OrgMainWindowTest::MainMenuSwitchesOrganization()
{
    QCOMPARE(OrganizationRows(window_).first(), QStringLiteral("H201"));
    ChooseFromMainMenu(window_, QStringLiteral("我的机构"));
    MainFormStressForm* overlay = window_->stress_form();
    QVERIFY(overlay->isVisible());
    auto* form = window_->findChild<MyOrgListForm*>();
    QVERIFY(form->isVisible());
    ListForm* list = Child<ListForm>(form, "org_list_form_");
    // The form is visible before its rows are there; at(1) below needs both of them.
    QTRY_COMPARE(list->item_widget_list_.size(), 2);
    QTest::mouseClick(list->item_widget_list_.at(1), Qt::LeftButton);
    QTest::mouseClick(Button(form, "switch_button_"), Qt::LeftButton);

    // Checked without waiting: the click on the switch button must itself close the form and leave
    // no page on the overlay's stack.
    QVERIFY(!overlay->isVisible());
    QVERIFY(overlay->PageStack().isEmpty());
    // The lists are rebuilt with the chosen organisation first.
    QTRY_COMPARE(OrganizationRows(window_).first(), QStringLiteral("H202"));
    // The count starts from the log cleared in init, so the single request is the one this switch
    // sent.
    QTRY_COMPARE_WITH_TIMEOUT(platform_->Requests(QStringLiteral("/kqorg-mine-organization/5101/")).size(), 1,
                              20000);
    QCOMPARE(Child<QLabel>(window_->top_widget(), "org_name_label_")->text(), QStringLiteral("星河实验学校"));
    QCOMPARE(GetCurrentUserInfo().organization.id, kXinghe);
}

void OrgMainWindowTest::MainMenuCreatesOrganization()
{
    ChooseFromMainMenu(window_, QStringLiteral("创建机构"));
    auto* form = window_->findChild<CreateOrganizationForm*>();
    QVERIFY(form->isVisible());
    vltest::Edit(form, "name_line_edit_")->setText(QStringLiteral("明德书院"));
    vltest::Edit(form, "name_abbr_line_edit_")->setText(QStringLiteral("经典研读"));
    vltest::Edit(form, "name_abbr_en_line_edit_")->setText(QStringLiteral("mingde"));
    // The button does not have to be enabled as soon as the last field is set, hence the wait
    // before the click.
    QTRY_VERIFY(Button(form, "confirm_button_")->isEnabled());
    // The answer has to be in place before the click that raises the message box.
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(Button(form, "confirm_button_"), Qt::LeftButton);

    QTRY_VERIFY(!window_->stress_form()->isVisible());
    // The id of the new organisation is not known beforehand, so the expected rows are built from
    // the session. It may be read only after the overlay has gone, which marks the end of the
    // creation.
    const int created = GetCurrentUserInfo().organization.id;
    QCOMPARE(GetCurrentUserInfo().organization.name, QStringLiteral("明德书院"));
    // The new organisation heads the lists, with its main circle once the
    // circle list has come.
    QTRY_COMPARE(OrganizationRows(window_).mid(0, 2),
                 (QStringList{QStringLiteral("H%1").arg(created),
                              QString::number(GetCurrentUserInfo().organization.main_group_id)}));
    QCOMPARE(Child<QLabel>(window_->top_widget(), "org_name_label_")->text(), QStringLiteral("明德书院"));
}

void OrgMainWindowTest::OrganizationPageOpensItsForms()
{
    // The organisation's name above the circle list opens its page.
    auto* header =
        window_->content_widget()->findChild<QWidget*>(QStringLiteral("current_org_header_widget_"));
    QTest::mouseClick(Child<QPushButton>(header, "organization_name_button_"), Qt::LeftButton);
    auto* page = window_->findChild<OrganizationViewForm*>();
    QTRY_VERIFY(page->isVisible());
    // The rows show that the page's own member request has been answered, so it cannot slip into
    // the counts taken further down.
    QTRY_VERIFY(page->member_list()->item_widget_list_.size() > 10);

    // Share: the overlay shows the link of this organisation.
    QTest::mouseClick(Child<QPushButton>(page->header_card(), "share_org_button_"), Qt::LeftButton);
    QVERIFY(window_->stress_form()->isVisible());
    QVERIFY(window_->stress_form()->org_share_form()->isVisible());
    QVERIFY(Child<QLabel>(window_->stress_form()->org_share_form(), "link_label_")
                ->text()
                .endsWith(QStringLiteral("org/qinghe/")));
    QTest::mouseClick(Button(window_->stress_form()->org_share_form(), "close_button_"), Qt::LeftButton);
    QVERIFY(!window_->stress_form()->isVisible());

    // Import: leaving it reloads the page.
    const QString members_path = QStringLiteral("/kqorg-user/");
    // The page has already asked for members, so the import's request is counted on top of those
    // received so far.
    const int member_requests = platform_->Requests(members_path).size();
    QTest::mouseClick(Child<QPushButton>(page->header_card(), "import_member_button_"), Qt::LeftButton);
    auto* import = window_->content_widget()->findChild<ImportMemberForm*>();
    QVERIFY(import->isVisible());
    // The import must be handed the organisation whose page it was opened from.
    QCOMPARE(import->organization().id, kQinghe);
    // The import asks for the members itself; its request must have come
    // before the count starts, or it would pass for the page's reload.
    QTRY_COMPARE_WITH_TIMEOUT(platform_->Requests(members_path).size(), member_requests + 1, 20000);
    platform_->ClearRequests();
    // The signal hides the import at once; the reload it sets off reaches the platform later and
    // is waited for.
    emit SignalForwarder::instance()->HideImportMemberForm();
    QVERIFY(!import->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(platform_->Requests(members_path).size(), 1, 20000);

    // The editor: a saved name reaches the page, the headers and the top bar.
    QTest::mouseClick(page->header_card()->edit_button(), Qt::LeftButton);
    auto* editor = window_->content_widget()->findChild<CheckOrgInfoForm*>();
    QVERIFY(editor->isVisible());
    vltest::Edit(editor, "name_line_edit_")->setText(QStringLiteral("青禾教育研究总院"));
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(Button(editor, "save_button_"), Qt::LeftButton);
    QTRY_VERIFY(!editor->isVisible());
    // The full text is compared because the label may show a shortened one. This wait also covers
    // the two checks after it: once the card has the new name, the top bar and the list header
    // must have it too.
    QTRY_COMPARE(Child<ElidedLabel>(page->header_card(), "name_label_")->FullText(),
                 QStringLiteral("青禾教育研究总院"));
    QCOMPARE(Child<QLabel>(window_->top_widget(), "org_name_label_")->text(),
             QStringLiteral("青禾教育研究总院"));
    QCOMPARE(Child<QPushButton>(header, "organization_name_button_")->text(),
             QStringLiteral("青禾教育研究总院"));
}
