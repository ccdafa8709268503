/*
 * Runs the organisation page against the demo platform and checks its member rows, rights, menu,
 * removal, role change, search and scrolling. Most tests show a page, call Load, open a row's menu
 * by a click and then compare three things: the rows, the message boxes and the requests the
 * platform received. Some script the platform's replies to force failures, delays or contradictory
 * data. The platform is shared by the whole class, so init restarts it with the demo user logged
 * in, and cleanup takes the scripted replies away. Message box answers must be queued before the
 * click that leads to the box.
 */
#include "OrganizationViewTest.h"

#include "OrgTestSupport.h"
#include "WidgetHelpers.h"
#include "common/SignalForwarder.h"
#include "organization/MemberManagementItemWidget.h"
#include "organization/OrganizationInfoItemWidget.h"
#include "organization/OrganizationSuspendWidget.h"
#include "organization/OrganizationViewForm.h"
#include "widgets/ContentExceptionWidget.h"
#include "widgets/MenuForm.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/SearchBar.h"
#include "widgets/list/ListForm.h"

#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace orgtest;
using vltest::Child;

namespace {

// "<type>:<name>[*]" per member row, * where the menu button shows.
QStringList MemberRows(const OrganizationViewForm& page)
{
    // Items that are not member rows, or have no menu button, are passed over, which leaves out
    // the card, the titles and the filler. isVisibleTo(row) asks whether the button would show
    // with its row, so rows scrolled out of view report the same as the others.
    QStringList rows;
    for (ListFormItemWidget* item : page.member_list()->item_widget_list_) {
        auto* row = qobject_cast<MemberManagementItemWidget*>(item);
        if (row && row->menu_button()) {
            rows << QStringLiteral("%1:%2%3")
                        .arg(row->member().type)
                        .arg(row->member().name)
                        .arg(row->menu_button()->isVisibleTo(row) ? QStringLiteral("*") : QString());
        }
    }
    return rows;
}

// Returns the first row with that name, or nullptr when there is none, which the removal test uses
// to see a row disappear.
MemberManagementItemWidget* RowOf(const OrganizationViewForm& page, const QString& name)
{
    for (ListFormItemWidget* item : page.member_list()->item_widget_list_) {
        auto* row = qobject_cast<MemberManagementItemWidget*>(item);
        if (row && row->menu_button() && row->member().name == name) {
            return row;
        }
    }
    return nullptr;
}

// Loads the page for the organisation and waits for its member rows.
bool Load(OrganizationViewForm* page, vltest::FakePlatform* platform, int organization)
{
    page->SetOrganization(Organization(platform, organization));
    page->GetMyOrgList();
    // The wait ends as soon as there is any member row. On a page that already lists members it
    // can therefore return while the former organisation's rows are still there, and a test that
    // switches must wait for something only the new organisation has.
    return QTest::qWaitFor([&]() { return !MemberRows(*page).isEmpty(); }, 20000);
}

// Gives the buttons of the open menu, or an empty list before a menu exists. Tests pick entries by
// position: the removal is last, and the role change, where offered, is first.
QList<QPushButton*> MenuButtons(const OrganizationViewForm& page)
{
    return page.member_menu() ? page.member_menu()->findChildren<QPushButton*>() : QList<QPushButton*>();
}

QStringList Texts(const QList<QPushButton*>& buttons)
{
    QStringList texts;
    for (QPushButton* button : buttons) {
        texts << button->text();
    }
    return texts;
}

}  // namespace

void OrganizationViewTest::initTestCase()
{
    platform_ = StartDemo();
    QVERIFY(platform_);
}

void OrganizationViewTest::init()
{
    MessageBoxForm::ResetSeam();
    // Tests remove members and change roles, so each one, and each data row, starts from fresh
    // demo data.
    QVERIFY(RestartDemo(platform_.get()));
}

void OrganizationViewTest::cleanup()
{
    // A scripted reply would otherwise still answer the next test's requests.
    platform_->ClearReplies();
}

void OrganizationViewTest::RowsAndRights_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<int>("organization");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QStringList>("rows");
    // The digit is the member type: 1 super administrator, 2 administrator, 3 ordinary member. The
    // three cases show the rule for the star: a super administrator manages everyone but himself,
    // an administrator only type 3, an ordinary member nobody. So 林晓 sees "2:张伟*" in the first
    // organisation, but "2:许宁" without a star in the second.
    QTest::newRow("super administrator")
        << "demo" << kQinghe << true
        << QStringList{"1:林晓",  "2:张伟*", "2:孙丽*", "3:王芳*", "3:李强*", "3:陈静*",
                       "3:周杰*", "3:吴敏*", "3:郑浩*", "3:冯雪*", "3:何涛*"};
    QTest::newRow("administrator") << "demo" << kXinghe << false
                                   << QStringList{"1:陈静", "2:林晓", "2:许宁", "3:赵敏*", "3:钱伟*"};
    QTest::newRow("ordinary member") << "zhaomin" << kXinghe << false
                                     << QStringList{"1:陈静", "2:林晓", "2:许宁", "3:赵敏", "3:钱伟"};
}

void OrganizationViewTest::RowsAndRights()
{
    QFETCH(QString, account);
    QFETCH(int, organization);
    QFETCH(bool, edit);
    QFETCH(QStringList, rows);
    // init logged in the demo user; this second restart changes to the account of the data row.
    QVERIFY(RestartDemo(platform_.get(), account));
    OrganizationViewForm page;
    page.resize(1200, 800);
    page.show();
    QVERIFY(Load(&page, platform_.get(), organization));
    QCOMPARE(MemberRows(page), rows);
    // The card and the compact header carry an edit button each, and both must follow the same
    // right. The import button, checked below, shows for all three accounts.
    QCOMPARE(page.header_card()->edit_button()->isVisibleTo(page.header_card()), edit);
    QCOMPARE(page.compact_header()->edit_button()->isVisibleTo(page.compact_header()), edit);
    QVERIFY(Child<QPushButton>(page.header_card(), "import_member_button_")->isVisibleTo(page.header_card()));
    // [card][titles][members...][closing row][filler]
    const QList<ListFormItemWidget*> items = page.member_list()->item_widget_list_;
    // The four extra items are the card, the titles, the closing row and the filler: 11 members
    // make 15 items, 5 members make 9.
    QCOMPARE(items.size(), rows.size() + 4);
    QCOMPARE(items.first(), page.header_card());
    QCOMPARE(Child<QLabel>(items.at(1), "name_label_")->text(), QStringLiteral("姓名"));
    QCOMPARE(items.at(items.size() - 2)->objectName(), QStringLiteral("closing_row_"));
    QTRY_VERIFY(Child<QLabel>(page.header_card(), "member_count_label_")
                    ->text()
                    .endsWith(QString::number(rows.size())));
}

void OrganizationViewTest::MenuEntries_data()
{
    QTest::addColumn<int>("organization");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QStringList>("entries");
    // The role entry depends on the member's present type, and an administrator who is not the
    // super administrator gets no role entry at all.
    QTest::newRow("super administrator on an administrator")
        << kQinghe << QStringLiteral("张伟") << QStringList{"取消管理员", "删除成员"};
    QTest::newRow("super administrator on a member")
        << kQinghe << QStringLiteral("王芳") << QStringList{"设置管理员", "删除成员"};
    QTest::newRow("administrator on a member")
        << kXinghe << QStringLiteral("赵敏") << QStringList{"删除成员"};
}

void OrganizationViewTest::MenuEntries()
{
    QFETCH(int, organization);
    QFETCH(QString, member);
    QFETCH(QStringList, entries);
    OrganizationViewForm page;
    page.resize(1200, 800);
    page.show();
    QVERIFY(Load(&page, platform_.get(), organization));
    MemberManagementItemWidget* row = RowOf(page, member);
    QVERIFY(row);
    QTest::mouseClick(row->menu_button(), Qt::LeftButton);
    QVERIFY(page.member_menu());
    QVERIFY(page.member_menu()->isVisible());
    // Compares the complete list, so an additional entry or a different order fails too.
    QCOMPARE(Texts(MenuButtons(page)), entries);
    page.member_menu()->close();
}

void OrganizationViewTest::RemovesAMember()
{
    OrganizationViewForm page;
    page.resize(1200, 800);
    page.show();
    QVERIFY(Load(&page, platform_.get(), kXinghe));
    QTest::mouseClick(RowOf(page, QStringLiteral("赵敏"))->menu_button(), Qt::LeftButton);
    // Forgets the requests made while loading, so the ones found later come from the removal.
    platform_->ClearRequests();
    // Two boxes follow: the first answer confirms the question, the second closes the report of
    // success.
    MessageBoxForm::SetNextAnswer(1);
    MessageBoxForm::SetNextAnswer(1);
    // An administrator's menu on an ordinary member has the removal as its single entry, so last()
    // finds it.
    QTest::mouseClick(MenuButtons(page).last(), Qt::LeftButton);
    QTRY_COMPARE(ShownTexts(), (QStringList{QStringLiteral("确定将\"赵敏\"从\"星河实验学校\"中删除？"),
                                            QStringLiteral("删除成功")}));
    const QList<vltest::ReceivedRequest> removal = platform_->Requests(QStringLiteral("/kqorg-user/5103/"));
    QCOMPARE(removal.size(), 1);
    QCOMPARE(removal.first().method, QStringLiteral("DELETE"));
    QCOMPARE(removal.first().raw_query, QStringLiteral("organization=202"));
    // The row goes after the answer has been handled, hence the retry. 钱伟 staying shows that one
    // row was removed and the list not simply emptied, and the count drops from 5 to 4.
    QTRY_VERIFY(!RowOf(page, QStringLiteral("赵敏")));
    QVERIFY(RowOf(page, QStringLiteral("钱伟")));
    QTRY_VERIFY(
        Child<QLabel>(page.header_card(), "member_count_label_")->text().endsWith(QStringLiteral("4")));
    // The server agrees.
    bool listed = false;
    // Asks the platform directly, past the page, because a row missing on screen does not prove
    // that the member was deleted.
    for (const QJsonValue& member :
         Get(platform_.get(), QStringLiteral("kqorg-user/?organization=202")).toArray()) {
        listed = listed || member.toObject().value(QStringLiteral("id")).toInt() == 5103;
    }
    QVERIFY(!listed);
}

void OrganizationViewTest::RemovalAnsweredAfterASwitch_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("told");
    // A removal that succeeds after the switch is not reported, so only the question is expected;
    // a refused one adds the failure message.
    QTest::newRow("removed") << 204
                             << QStringList{QStringLiteral("确定将\"赵敏\"从\"星河实验学校\"中删除？")};
    QTest::newRow("refused") << 500
                             << QStringList{QStringLiteral("确定将\"赵敏\"从\"星河实验学校\"中删除？"),
                                            QStringLiteral("删除失败，请检查网络并重试")};
}

void OrganizationViewTest::RemovalAnsweredAfterASwitch()
{
    QFETCH(int, status);
    QFETCH(QStringList, told);
    // The answer is scripted to come late, which leaves time to switch organisations while the
    // request is pending.
    platform_->SetReply(QStringLiteral("DELETE"), QStringLiteral("/kqorg-user/5103/"), status, QByteArray(),
                        {}, 2000);
    OrganizationViewForm page;
    page.resize(1200, 800);
    page.show();
    QVERIFY(Load(&page, platform_.get(), kXinghe));
    QTest::mouseClick(RowOf(page, QStringLiteral("赵敏"))->menu_button(), Qt::LeftButton);
    platform_->ClearRequests();
    MessageBoxForm::SetNextAnswer(1);
    // Used only in the refused case, where a second box appears.
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(MenuButtons(page).last(), Qt::LeftButton);
    // The request must have reached the platform before the switch, or the test would not cover an
    // answer arriving afterwards.
    QTRY_COMPARE(platform_->Requests(QStringLiteral("/kqorg-user/5103/")).size(), 1);

    // Switched to 青禾教育研究院 while the removal is on its way.
    QVERIFY(Load(&page, platform_.get(), kQinghe));
    // Load may have returned on the five old rows, so this waits for the eleven of the new
    // organisation.
    QTRY_COMPARE(MemberRows(page).size(), 11);
    QLabel* count = Child<QLabel>(page.header_card(), "member_count_label_");
    QTRY_VERIFY(count->text().endsWith(QStringLiteral("11")));
    const QString shown = count->text();

    // The answer, well within this wait, changes nothing of the other
    // organisation; only a failure is told.
    QVERIFY(!QTest::qWaitFor([&]() { return count->text() != shown || ShownTexts().size() > told.size(); },
                             4000));
    QTRY_COMPARE(ShownTexts(), told);
    QCOMPARE(MemberRows(page).size(), 11);
    QCOMPARE(page.organization().id, kQinghe);
    // Compares with a freshly fetched organisation, so a late answer that lowered the wrong
    // organisation's number would be noticed.
    QCOMPARE(page.organization().number_of_users, Organization(platform_.get(), kQinghe).number_of_users);
}

void OrganizationViewTest::ServerRefusesARemovalTheRowsOffered()
{
    // 赵敏 is an ordinary member of 星河实验学校; her my-organisations answer
    // claims she leads it, the platform knows better.
    QVERIFY(RestartDemo(platform_.get(), QStringLiteral("zhaomin")));
    QJsonArray mine = Get(platform_.get(), QStringLiteral("kqorg-mine-organization/")).toArray();
    // Raises the type in every entry to 1, so the page offers menus this user has no right to. The
    // array hands out copies, so each changed entry has to be put back with replace().
    for (int i = 0; i < mine.size(); ++i) {
        QJsonObject entry = mine.at(i).toObject();
        entry.insert(QStringLiteral("type"), 1);
        mine.replace(i, entry);
    }
    // Only this GET is scripted; the DELETE further down is judged by the platform itself, by its
    // own record of the user's type.
    platform_->SetJsonReply(QStringLiteral("GET"), QStringLiteral("/kqorg-mine-organization/"), 200, mine);
    OrganizationViewForm page;
    page.resize(1200, 800);
    page.show();
    QVERIFY(Load(&page, platform_.get(), kXinghe));
    QTest::mouseClick(RowOf(page, QStringLiteral("钱伟"))->menu_button(), Qt::LeftButton);
    MessageBoxForm::SetNextAnswer(1);
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(MenuButtons(page).last(), Qt::LeftButton);
    QTRY_COMPARE(ShownTexts().size(), 2);
    QCOMPARE(ShownTexts().last(), QStringLiteral("删除失败，请检查网络并重试"));
    // After the refusal the row must still be there, the request must have been sent just once,
    // and the platform must still list all five members.
    QVERIFY(RowOf(page, QStringLiteral("钱伟")));
    QCOMPARE(platform_->Requests(QStringLiteral("/kqorg-user/5104/")).size(), 1);
    QCOMPARE(Get(platform_.get(), QStringLiteral("kqorg-user/?organization=202")).toArray().size(), 5);
}

void OrganizationViewTest::NoMembershipMeansNoRights()
{
    OrganizationViewForm page;
    page.resize(1200, 800);
    page.show();
    QVERIFY(Load(&page, platform_.get(), kQinghe));
    // Makes sure the rights were there at first, so that their absence later is a real change and
    // not the starting state.
    QVERIFY(MemberRows(page).contains(QStringLiteral("3:王芳*")));
    // An organisation the user's own list does not name (any more).
    platform_->SetJsonReply(QStringLiteral("GET"), QStringLiteral("/kqorg-mine-organization/"), 200,
                            QJsonArray());
    VLOrganization other;
    other.id = kXinghe;
    page.SetOrganization(other);
    page.GetMyOrgList();
    // Load would be satisfied by the old rows, so this waits for a member the first organisation
    // does not have.
    QTRY_VERIFY(MemberRows(page).contains(QStringLiteral("3:赵敏")));
    // Without an entry in the user's list the membership falls back to type 3, the one with the
    // fewest rights.
    QCOMPARE(page.own_membership().type, 3);
    QVERIFY(!MemberRows(page).join(QString()).contains(QLatin1Char('*')));
    QVERIFY(!page.header_card()->edit_button()->isVisibleTo(page.header_card()));
}

void OrganizationViewTest::LoadFailures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<int>("member_lists");
    // The last column tells how far loading gets. When the user's organisations fail, the member
    // list is not requested, so 0; when the member list itself fails, it was requested once, so 1.
    QTest::newRow("my organisations")
        << "/kqorg-mine-organization/" << QStringLiteral("数据加载失败，请检查网络") << 0;
    QTest::newRow("member list") << "/kqorg-user/" << QStringLiteral("加载失败，请重试") << 1;
}

void OrganizationViewTest::LoadFailures()
{
    QFETCH(QString, path);
    QFETCH(QString, toast);
    QFETCH(int, member_lists);
    OrganizationViewForm page;
    page.resize(1200, 800);
    page.show();
    QVERIFY(Load(&page, platform_.get(), kQinghe));
    const QStringList rows = MemberRows(page);
    platform_->SetReply(QStringLiteral("GET"), path, 500, "{}");
    // Drops the requests of the successful load, so the count below belongs to the failing reload
    // alone.
    platform_->ClearRequests();
    MessageBoxForm::SetNextAnswer(1);
    page.GetMyOrgList();
    QTRY_COMPARE(ShownTexts(), QStringList{toast});
    QCOMPARE(platform_->Requests(QStringLiteral("/kqorg-user/")).size(), member_lists);
    // What the page showed stays.
    QCOMPARE(MemberRows(page), rows);
}

void OrganizationViewTest::SetsAnAdministrator()
{
    OrganizationViewForm page;
    page.resize(1200, 800);
    page.show();
    QVERIFY(Load(&page, platform_.get(), kQinghe));
    QTest::mouseClick(RowOf(page, QStringLiteral("王芳"))->menu_button(), Qt::LeftButton);
    platform_->ClearRequests();
    // One answer is enough, because this change asks for no confirmation and only reports its
    // success.
    MessageBoxForm::SetNextAnswer(1);
    // For an ordinary member the first entry is the one that makes an administrator.
    QTest::mouseClick(MenuButtons(page).first(), Qt::LeftButton);
    QTRY_COMPARE(ShownTexts(), QStringList{QStringLiteral("操作成功")});
    const QList<vltest::ReceivedRequest> change = platform_->Requests(QStringLiteral("/kqorg-user/5003/"));
    QCOMPARE(change.size(), 1);
    QCOMPARE(change.first().method, QStringLiteral("PUT"));
    // Comparing parsed objects ignores the order of the keys but still fails on a missing or
    // additional one.
    QCOMPARE(QJsonDocument::fromJson(change.first().body).object(),
             (QJsonObject{{QStringLiteral("organization"), kQinghe}, {QStringLiteral("type"), 2}}));
    MemberManagementItemWidget* row = RowOf(page, QStringLiteral("王芳"));
    QCOMPARE(Child<QLabel>(row, "role_label_")->text(), QStringLiteral("管理员"));
    // The rows keep their place until the next load.
    QCOMPARE(MemberRows(page).at(3), QStringLiteral("2:王芳*"));
}

void OrganizationViewTest::SearchBoxesStayTogether()
{
    OrganizationViewForm page;
    page.resize(1200, 800);
    page.show();
    QVERIFY(Load(&page, platform_.get(), kQinghe));
    QLineEdit* compact = page.compact_header()->search_bar()->line_edit();
    QLineEdit* card = page.header_card()->search_bar()->line_edit();
    // setText() signals its change at once, so the other box and the filtered rows can be compared
    // without waiting. The test goes from the compact header to the card and then back, since each
    // box has to update the other.
    compact->setText(QStringLiteral("王"));
    QCOMPARE(card->text(), QStringLiteral("王"));
    QCOMPARE(MemberRows(page), QStringList{QStringLiteral("3:王芳*")});
    card->setText(QStringLiteral("张"));
    QCOMPARE(compact->text(), QStringLiteral("张"));
    QCOMPARE(MemberRows(page), QStringList{QStringLiteral("2:张伟*")});
    card->clear();
    // An empty search brings back all eleven members.
    QCOMPARE(MemberRows(page).size(), 11);
}

void OrganizationViewTest::EmptyListShowsThePlaceholder()
{
    platform_->SetJsonReply(QStringLiteral("GET"), QStringLiteral("/kqorg-user/"), 200, QJsonArray());
    OrganizationViewForm page;
    page.resize(1200, 800);
    page.show();
    // Load is no use here, as it waits for member rows that will not come.
    page.SetOrganization(Organization(platform_.get(), kQinghe));
    page.GetMyOrgList();
    // The card and the placeholder are the only items; titles, closing row and filler are absent.
    QTRY_COMPARE(page.member_list()->item_widget_list_.size(), 2);
    auto* placeholder = qobject_cast<ContentExceptionWidget*>(page.member_list()->item_widget_list_.at(1));
    QVERIFY(placeholder);
    // The placeholder takes the page's height less 118: 682 at 800, and 782 once the page has
    // grown to 900.
    QCOMPARE(placeholder->height(), 800 - 118);
    page.resize(1200, 900);
    QTRY_COMPARE(placeholder->height(), 900 - 118);
}

void OrganizationViewTest::CompactHeaderFadesIn()
{
    OrganizationViewForm page;
    page.resize(1200, 700);
    page.show();
    QVERIFY(Load(&page, platform_.get(), kXinghe));
    QScrollBar* bar = page.member_list()->verticalScrollBar();
    // The header appears once the list is scrolled beyond this value, which is 20 short of the
    // card's height less 118.
    const int threshold = page.header_card()->height() - 118 - 20;
    // The filler lets the card scroll fully out of view.
    QTRY_VERIFY(bar->maximum() >= page.header_card()->height() - 118);
    // Exactly at the threshold the header is still hidden.
    bar->setValue(threshold);
    QVERIFY(page.compact_header()->isHidden());
    // Ten pixels beyond gives half of 255, 127.5, which fits a fade over 20 pixels.
    bar->setValue(threshold + 10);
    QVERIFY(page.compact_header()->isVisible());
    QCOMPARE(page.compact_header()->styleSheet(), QStringLiteral("background: rgba(255, 255, 255, 127.5);"));
    // Past the end of the fade the opacity stays at 255. The scroll bar limits the value to its
    // maximum, and the check above guarantees at least threshold + 20, enough for the full colour.
    bar->setValue(threshold + 40);
    QCOMPARE(page.compact_header()->styleSheet(), QStringLiteral("background: rgba(255, 255, 255, 255);"));
    bar->setValue(0);
    QVERIFY(page.compact_header()->isHidden());
}

void OrganizationViewTest::MenuStaysOnThePage()
{
    OrganizationViewForm page;
    // The low page puts the row of 王芳 close to its bottom edge, where the menu has to move up to
    // fit.
    page.resize(1200, 560);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(Load(&page, platform_.get(), kQinghe));
    // The lowest visible row: the menu's bottom edge is the page's.
    MemberManagementItemWidget* row = RowOf(page, QStringLiteral("王芳"));
    // Waits for the layout and makes sure of the situation: 142 pixels below the top of the row
    // would already be outside the page.
    QTRY_VERIFY(row->mapTo(&page, QPoint(0, 0)).y() + 142 > page.height());
    QTest::mouseClick(row->menu_button(), Qt::LeftButton);
    QVERIFY(page.member_menu());
    // QRect::bottom() is the last row of pixels inside, so one is added to compare it with the
    // edge of the page.
    QCOMPARE(page.member_menu()->geometry().bottom() + 1, page.mapToGlobal(QPoint(0, page.height())).y());
    // With whole numbers 1200 * 39 / 50 is 936, and 84 more puts the menu 1020 pixels to the right
    // of the row's left edge.
    QCOMPARE(page.member_menu()->x(), page.mapToGlobal(QPoint(row->x(), 0)).x() + 1200 * 39 / 50 + 84);
    page.member_menu()->close();
}
