/*
 * Takes the main window through a fixed run of circle scenes and saves a picture of each, stopping
 * at the first one that fails with the reason in *problem. A scene has a set-up that tells whether
 * it came up and, where needed, a tear-down; Settle() runs between set-up and picture. The scenes
 * share one window and depend on their order: member_management leaves its overlay open, and
 * member_invitation starts from there. SelectCircle() also serves tests that need a certain circle
 * on screen.
 */
#include "CircleScenes.h"

#include "CirclesTestSupport.h"
#include "MainWindowTestSupport.h"
#include "circles/CreateGroupForm.h"
#include "circles/FavoGroupItemWidget.h"
#include "circles/GroupContentForm.h"
#include "circles/GroupMemberListForm.h"
#include "circles/MemberManagementForm.h"
#include "circles/SearchResultsPopupWidget.h"
#include "circles/SelectInviteMemberForm.h"
#include "common/SignalForwarder.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/MainFormContentWidget.h"
#include "mainwindow/MainFormStressForm.h"
#include "mainwindow/MainFormTopWidget.h"
#include "widgets/SearchBar.h"
#include "widgets/image/ImageLoader.h"
#include "widgets/list/ListForm.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <functional>

namespace circlestest {

namespace {

// Once the replies and pictures asked for so far are in.
bool Settle()
{
    // The fixed wait comes first because a reply may be what asks for pictures: until it is in,
    // the loader's count can be 0 too early.
    QTest::qWait(300);
    const bool settled =
        mwtest::WaitUntil([]() { return ImageLoader::instance()->PendingRequestCount() == 0; });
    // Delivers what is still queued, such as layout requests; the short wait after it leaves time
    // to repaint.
    QCoreApplication::sendPostedEvents();
    QTest::qWait(100);
    return settled;
}

struct Scene {
    QString name;
    std::function<bool()> set_up;
    // May be empty when a scene leaves nothing to undo or the next one builds on it.
    std::function<void()> tear_down;
    // A popup menu is a window of its own: the picture is the screen's.
    bool from_screen = false;
};

}  // namespace

// Clicks the circle's row in the list, as a user would, and waits until the page has taken it
// over. False means that no row has this id or that the page did not follow in time.
bool SelectCircle(MainForm* window, int group_id)
{
    MainFormContentWidget* content = window->content_widget();
    GroupContentForm* page = content->group_content_form();
    auto* lists = content->findChild<ListForm*>(QStringLiteral("org_group_list_form_"));
    for (ListFormItemWidget* item : lists->item_widget_list_) {
        // The list also holds items of other kinds, for which the cast gives null.
        auto* row = qobject_cast<FavoGroupItemWidget*>(item);
        if (row && row->favo_.entity.id == group_id) {
            QTest::mouseClick(row, Qt::LeftButton);
            return mwtest::WaitUntil([&]() { return page->favo_.entity.id == group_id; });
        }
    }
    return false;
}

// These names must match those in SaveCircleScenes(), where they become the file names; the two
// lists are kept in step by hand.
QStringList CircleSceneNames()
{
    return {QStringLiteral("circle_page_feed"),  QStringLiteral("unfollow_menu"),
            QStringLiteral("search_popup"),      QStringLiteral("create_circle"),
            QStringLiteral("member_management"), QStringLiteral("member_invitation"),
            QStringLiteral("share_circle")};
}

bool SaveCircleScenes(MainForm* window, const QString& folder, QString* problem)
{
    if (!QDir().mkpath(folder)) {
        *problem = QStringLiteral("no folder ") + folder;
        return false;
    }
    MainFormContentWidget* content = window->content_widget();
    GroupContentForm* page = content->group_content_form();
    MainFormStressForm* overlay = window->stress_form();
    auto* lists = content->findChild<ListForm*>(QStringLiteral("org_group_list_form_"));
    QLineEdit* search = window->top_widget()->findChild<SearchBar*>()->line_edit();
    // The lambdas capture the locals above by reference, which holds because they are run only in
    // the loop below.
    const QList<Scene> scenes = {
        {QStringLiteral("circle_page_feed"),
         [&]() {
             page->RefreshActivityList();
             return mwtest::WaitUntil(
                 [&]() { return page->activity_list()->item_widget_list_.size() == 10; });
         },
         {}},
        {QStringLiteral("unfollow_menu"),
         [&]() {
             auto* button = page->findChild<QPushButton*>(QStringLiteral("quit_group_button_"));
             button->menu()->popup(button->mapToGlobal(QPoint(0, button->height())));
             return button->menu()->isVisible();
         },
         [&]() { page->findChild<QPushButton*>(QStringLiteral("quit_group_button_"))->menu()->hide(); },
         true},
        {QStringLiteral("search_popup"),
         [&]() {
             search->setFocus();
             search->setText(QStringLiteral("教研"));
             return mwtest::WaitUntil([&]() {
                 // The popup may not exist yet, so it is checked first; the header of the activity
                 // section shows that results have come.
                 return page->search_popup() &&
                        page->search_popup()->findChild<QWidget*>(QStringLiteral("activity_section_header_"));
             });
         },
         [&]() { search->clear(); }},
        {QStringLiteral("create_circle"),
         [&]() {
             // The button for a new circle sits in the first item of the list, not in a circle's
             // row.
             QTest::mouseClick(lists->item_widget_list_.at(0)->findChild<QPushButton*>(
                                   QStringLiteral("create_group_button_")),
                               Qt::LeftButton);
             CreateGroupForm* form = content->create_group_form();
             form->name_edit()->setText(QStringLiteral("青年教师读书会"));
             form->description_edit()->setPlainText(QStringLiteral("每月共读一本教育类书籍，交流读书心得。"));
             form->public_button()->setChecked(true);
             return form->isVisible();
         },
         []() { emit SignalForwarder::instance()->HideCreateGroupForm(); }},
        {QStringLiteral("member_management"),
         [&]() {
             // The id can be set before the circle's detail arrives, so the name is awaited as
             // well before the members are opened.
             if (!SelectCircle(window, 305) ||
                 !mwtest::WaitUntil([&]() { return page->favo_.entity.name.size() > 0; })) {
                 return false;
             }
             QTest::qWait(500);
             QTest::mouseClick(page->group_member_button_, Qt::LeftButton);
             GroupMemberListForm* card = overlay->member_management_form()->member_list_form();
             return mwtest::WaitUntil([&]() { return card->member_list()->item_widget_list_.size() >= 4; });
         },
         {}},
        {QStringLiteral("member_invitation"),
         [&]() {
             MemberManagementForm* members = overlay->member_management_form();
             QTest::mouseClick(members->member_list_form()->add_button(), Qt::LeftButton);
             return mwtest::WaitUntil([&]() {
                 return !members->select_invite_member_form()->member_list()->item_widget_list_.isEmpty();
             });
         },
         [&]() {
             MemberManagementForm* members = overlay->member_management_form();
             // Closes the invitation and then the member card under it, which the scene before
             // left open.
             members->select_invite_member_form()->OnCloseFormButtonClicked();
             members->member_list_form()->OnCloseFormButtonClicked();
         }},
        {QStringLiteral("share_circle"),
         [&]() {
             emit SignalForwarder::instance()->ShowGroupShareForm();
             return overlay->isVisible() && overlay->currentWidget() == overlay->group_share_page();
         },
         []() { emit SignalForwarder::instance()->HideGroupShareForm(); }},
    };

    for (const Scene& scene : scenes) {
        // Settle() runs only once the set-up has succeeded; a scene whose pictures do not finish
        // loading counts as failed too.
        if (!scene.set_up() || !Settle()) {
            *problem = QStringLiteral("the scene ") + scene.name + QStringLiteral(" did not come");
            return false;
        }
        const QString path = folder + QLatin1Char('/') + scene.name + QStringLiteral(".png");
        const QPixmap picture =
            scene.from_screen
                ? window->screen()->grabWindow(0, window->x(), window->y(), window->width(), window->height())
                : window->grab();
        if (!picture.save(path)) {
            *problem = QStringLiteral("cannot save ") + path;
            return false;
        }
        // Calling an empty std::function would throw. The tear-down comes after saving so that the
        // picture still shows the scene.
        if (scene.tear_down) {
            scene.tear_down();
        }
    }
    return true;
}

}  // namespace circlestest
