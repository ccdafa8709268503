/*
 * Takes pictures of the organisation forms in the demo main window, checking just enough on the
 * way to know that a form has reached the state to be shown. All tests share one platform and one
 * window, so a test that opens a form over the window hides it again and undoes what it changed,
 * such as the window's size or a set reply. A picture is taken in a fixed order: wait for the rows
 * or texts, then for the images they asked for, then save.
 */
#include "OrgScreenshotTest.h"

#include "DemoScene.h"
#include "OrgTestSupport.h"
#include "WidgetHelpers.h"
#include "common/SignalForwarder.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MainFormContentWidget.h"
#include "organization/CheckOrgInfoForm.h"
#include "organization/CreateOrganizationForm.h"
#include "organization/ImportMemberForm.h"
#include "organization/MemberManagementItemWidget.h"
#include "organization/MyOrgListForm.h"
#include "organization/OrganizationInfoItemWidget.h"
#include "organization/OrganizationSuspendWidget.h"
#include "organization/OrganizationViewForm.h"
#include "organization/PersonRowWidget.h"
#include "widgets/ElidedLabel.h"
#include "widgets/FileDialogHelper.h"
#include "widgets/MenuForm.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/SearchBar.h"
#include "widgets/WidgetAccessHelper.h"
#include "widgets/image/ImageLoader.h"
#include "widgets/list/ListForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

using namespace orgtest;
using vltest::Child;

namespace {

// True at once when nothing is pending, so it is of use only after the rows that ask for pictures
// exist. After 20 seconds with requests still open it gives false.
bool PicturesLoaded()
{
    return QTest::qWaitFor([]() { return ImageLoader::instance()->PendingRequestCount() == 0; }, 20000);
}

bool SaveWindow(MainForm* window, const QString& name)
{
    // Posted layout and update events are delivered first, and the short wait lets the painting
    // settle; an empty path from SaveScreenshot means that nothing was saved.
    QCoreApplication::sendPostedEvents();
    QTest::qWait(100);
    return !SaveScreenshot(window, name).isEmpty();
}

// The window with a popup window of its own over it, each drawn by itself:
// the X server the tests share may show other programs' windows on top.
bool SaveWithPopup(MainForm* window, QWidget* popup, const QString& name)
{
    QCoreApplication::sendPostedEvents();
    QTest::qWait(200);
    // Saves the plain window first to learn the path, then writes the composed picture over it.
    const QString path = SaveScreenshot(window, name);
    QPixmap picture = window->grab();
    QPainter painter(&picture);
    // The popup is a window of its own, so its pos() is in screen coordinates: with the window's
    // origin at 100,50 and the popup at 400,250 it is drawn at 300,200.
    painter.drawPixmap(window->mapFromGlobal(popup->pos()), popup->grab());
    // Painting must be finished before the pixmap is saved.
    painter.end();
    return !path.isEmpty() && picture.save(path);
}

}  // namespace

void OrgScreenshotTest::initTestCase()
{
    platform_ = StartDemo();
    QVERIFY(platform_);
    window_ = mwtest::OpenDemoMainWindow();
    QVERIFY(window_);
}

void OrgScreenshotTest::cleanupTestCase()
{
    // The singleton must drop its pointer before the window it points to is deleted.
    WidgetAccessHelper::instance()->SetMainForm(nullptr);
    delete window_;
}

void OrgScreenshotTest::MyOrganizations()
{
    emit SignalForwarder::instance()->ShowMyOrgListForm();
    auto* form = window_->findChild<MyOrgListForm*>();
    QVERIFY(form);
    // Rows first, pictures after: before the rows are there no picture of theirs is pending.
    QTRY_COMPARE(Child<ListForm>(form, "org_list_form_")->item_widget_list_.size(), 2);
    QVERIFY(PicturesLoaded());
    QVERIFY(SaveWindow(window_, QStringLiteral("my_organizations")));
    emit SignalForwarder::instance()->HideMyOrgListForm();
    QVERIFY(!form->isVisible());
}

void OrgScreenshotTest::CreateOrganization()
{
    emit SignalForwarder::instance()->ShowCreateOrganizationForm();
    auto* form = window_->findChild<CreateOrganizationForm*>();
    QVERIFY(form && form->isVisible());
    vltest::Type(vltest::Edit(form, "name_line_edit_"), QStringLiteral("明德书院"));
    vltest::Type(vltest::Edit(form, "name_abbr_line_edit_"), QStringLiteral("传统文化与经典研读"));
    vltest::Edit(form, "name_abbr_en_line_edit_")->setText(QStringLiteral("mingde"));
    QTRY_VERIFY(vltest::Button(form, "confirm_button_")->isEnabled());
    QVERIFY(SaveWindow(window_, QStringLiteral("create_organization")));
    // This short name already belongs to a demo organisation, whose share link ends in
    // org/qinghe/, so the form answers with the error text.
    vltest::Edit(form, "name_abbr_en_line_edit_")->setText(QStringLiteral("qinghe"));
    QTRY_COMPARE(Child<QLabel>(form, "url_error_label_")->text(), QStringLiteral("该URL已被使用"));
    QVERIFY(SaveWindow(window_, QStringLiteral("create_organization_taken_url")));
    emit SignalForwarder::instance()->HideCreateOrganizationForm();
}

void OrgScreenshotTest::OrganizationPageWithMenu()
{
    window_->content_widget()->OnShowOrganizationViewForm(Organization(platform_.get(), kQinghe));
    auto* page = window_->findChild<OrganizationViewForm*>();
    QVERIFY(page);
    QTRY_VERIFY(page->member_list()->item_widget_list_.size() > 10);
    // The owner's name is waited for separately, since the member rows being there does not show
    // that the header is filled.
    QTRY_VERIFY(!Child<ElidedLabel>(page->header_card(), "owner_name_label_")->FullText().isEmpty());
    QVERIFY(PicturesLoaded());
    QVERIFY(SaveWindow(window_, QStringLiteral("organization_page")));

    MemberManagementItemWidget* row = nullptr;
    for (ListFormItemWidget* item : page->member_list()->item_widget_list_) {
        // Rows of another type give null and are passed over; the null check on the result then
        // guards the click.
        auto* member = qobject_cast<MemberManagementItemWidget*>(item);
        if (member && member->member().name == QStringLiteral("张伟")) {
            row = member;
        }
    }
    QVERIFY(row);
    QTest::mouseClick(row->menu_button(), Qt::LeftButton);
    // The pointer is tested first, as the menu may not exist; a popup not yet exposed could be
    // grabbed too early.
    QVERIFY(page->member_menu() && QTest::qWaitForWindowExposed(page->member_menu()));
    QVERIFY(SaveWithPopup(window_, page->member_menu(), QStringLiteral("organization_page_menu")));
    page->member_menu()->close();

    // Scrolled down: the compact header over the members.
    page->member_list()->verticalScrollBar()->setValue(page->member_list()->verticalScrollBar()->maximum());
    // The compact header has to appear as a direct result of the scrolling, without a wait.
    QVERIFY(page->compact_header()->isVisible());
    QVERIFY(SaveWindow(window_, QStringLiteral("organization_page_scrolled")));
    // Back to the top, as the window and its page stay in use for the later tests.
    page->member_list()->verticalScrollBar()->setValue(0);
}

void OrgScreenshotTest::OrganizationEditor()
{
    emit SignalForwarder::instance()->ShowCheckOrgInfoForm(Organization(platform_.get(), kQinghe));
    auto* form = window_->findChild<CheckOrgInfoForm*>();
    QVERIFY(form && form->isVisible());
    QVERIFY(PicturesLoaded());
    QVERIFY(SaveWindow(window_, QStringLiteral("organization_editor")));

    // Saving: the fields locked until the answer (a refusal: the editor stays).
    platform_->SetReply(QStringLiteral("PUT"), QStringLiteral("/kqorg-organization-normal/%1/").arg(kQinghe),
                        500, "{}", {}, 2000);
    vltest::Edit(form, "name_line_edit_")->setText(QStringLiteral("青禾研究院"));
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(vltest::Button(form, "save_button_"), Qt::LeftButton);
    // The lock must be in place when the click returns. The refusal then lifts it, which is waited
    // for after the picture is taken.
    QVERIFY(!vltest::Edit(form, "name_line_edit_")->isEnabled());
    QVERIFY(SaveWindow(window_, QStringLiteral("organization_editor_saving")));
    QTRY_VERIFY_WITH_TIMEOUT(vltest::Edit(form, "name_line_edit_")->isEnabled(), 10000);
    // The later tests use the same platform and need its own answers back.
    platform_->ClearReplies();
    emit SignalForwarder::instance()->HideCheckOrgInfoForm();
    QVERIFY(!form->isVisible());
}

void OrgScreenshotTest::OrganizationShare()
{
    emit SignalForwarder::instance()->ShowOrgShareForm();
    QWidget* form = window_->findChild<QWidget*>(QStringLiteral("OrgShareForm"));
    QVERIFY(form && form->isVisible());
    QTRY_VERIFY(Child<QLabel>(form, "link_label_")->text().endsWith(QStringLiteral("org/qinghe/")));
    QVERIFY(SaveWindow(window_, QStringLiteral("organization_share")));
    emit SignalForwarder::instance()->HideOrgShareForm();
}

void OrgScreenshotTest::MemberImport()
{
    emit SignalForwarder::instance()->ShowImportMemberForm(Organization(platform_.get(), kQinghe));
    auto* form = window_->findChild<ImportMemberForm*>();
    QVERIFY(form && form->isVisible());
    QLineEdit* number = Child<SearchBar>(form, "cellphone_number_search_bar_")->line_edit();
    // A disabled field takes no keys, so the typing has to wait until the form has opened it.
    QTRY_VERIFY(number->isEnabled());
    QVERIFY(PicturesLoaded());
    QVERIFY(SaveWindow(window_, QStringLiteral("member_import_empty")));
    vltest::Type(number, QStringLiteral("13800138005"));
    ListForm* list = Child<ListForm>(form, "import_member_list_form_");
    QTRY_COMPARE(list->item_widget_list_.size(), 1);
    // The row can be there before the look-up has supplied its name, so the name gets a wait of
    // its own.
    QTRY_COMPARE(qobject_cast<PersonRowWidget*>(list->item_widget_list_.first())->member().name,
                 QStringLiteral("赵敏"));
    QTest::mouseClick(list->item_widget_list_.first(), Qt::LeftButton);
    QVERIFY(PicturesLoaded());
    QVERIFY(SaveWindow(window_, QStringLiteral("member_import")));

    // A sheet of four in the window at its least size: the import list at
    // its narrowest.
    const QString path = NewFolder(QStringLiteral("four")) + QStringLiteral("/members.xlsx");
    // The script gets the path and then pairs of name and number; four pairs make the four rows
    // expected below.
    QVERIFY(RunPython(QStringLiteral("fill_sheet.py"),
                      {path, QStringLiteral("张三"), QStringLiteral("13900002001"), QStringLiteral("李四"),
                       QStringLiteral("13900002002"), QStringLiteral("欧阳明"), QStringLiteral("13900002003"),
                       QStringLiteral("司马光"), QStringLiteral("13900002004")}));
    // Kept to be restored at the end, since the window is shared.
    const QSize size = window_->size();
    window_->resize(window_->minimumSize());
    // Removes the row of the typed number, so that the count of four comes from the sheet alone.
    QTest::mouseClick(Child<QPushButton>(form, "clear_import_member_list_button_"), Qt::LeftButton);
    // Set before the click, so that the file dialog's result is ready when the form asks for it.
    FileDialogHelper::SetNextResult(path);
    QTest::mouseClick(Child<QPushButton>(form, "batch_import_button_"), Qt::LeftButton);
    QTRY_COMPARE(list->item_widget_list_.size(), 4);
    // The enabled button marks the end of the import run; the rows alone do not show that it has
    // finished.
    QTRY_VERIFY(Child<QPushButton>(form, "batch_import_button_")->isEnabled());
    // Even at the window's least width a name of two characters must not be shortened.
    QCOMPARE(qobject_cast<PersonRowWidget*>(list->item_widget_list_.first())->ShownName(),
             QStringLiteral("张三"));
    QVERIFY(SaveWindow(window_, QStringLiteral("member_import_sheet_narrowest")));
    window_->resize(size);
    emit SignalForwarder::instance()->HideImportMemberForm();
}
