/*
 * Builds the main window's content widget against a fake platform and checks its two circle lists:
 * their rows and order, the open circle, the cache, the requests, the floating header and the
 * portraits. A case sets the platform's replies, starts a LogCapture, creates the widget and waits
 * for a line in the client's log, which is how it knows that the replies have been worked through.
 * Rows are compared as short texts, with H7 for the header of organisation 7 and 71 for circle 71.
 * init empties the cache and saves a session with organisations 7 and 8, so no case depends on the
 * one before.
 */
#include "CircleListTest.h"

#include "ClientPlatform.h"
#include "LogCapture.h"
#include "MainWindowTestSupport.h"
#include "WidgetHelpers.h"
#include "circles/FavoGroupItemWidget.h"
#include "common/SignalForwarder.h"
#include "mainwindow/MainFormContentWidget.h"
#include "mainwindow/OrgGroupListCache.h"
#include "organization/GroupHeaderWidget.h"
#include "realtime/store/DatabaseManager.h"
#include "session/CurrentUserInfo.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/list/ListForm.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using vltest::Child;

namespace {

// Texts looked for in the client's log. The first is logged only when the lists are rebuilt, the
// second also when a reply changes nothing, so a case must wait for the one that is sure to come.
// Changing the log texts in the client would let these waits time out.
const QString kFinish = QStringLiteral("MainFormContentWidget::finish");
const QString kFavoReplyHandled = QStringLiteral("MainFormContentWidget::OnGetMyFavoListRequestFinished");

// "favo:group:organisation[:type]" entries, separated by spaces.
QJsonArray Favos(const QString& entries)
{
    // "101:71:7" becomes favo 101 for circle 71 of organisation 7 with the type "group";
    // "105:75:7:user" has its own type. An entry needs at least three parts. Empty text gives an
    // empty array, and a trailing space does no harm because empty entries are skipped.
    QJsonArray favos;
    for (const QString& entry : entries.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        favos.append(mwtest::Favo(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt(), QString(),
                                  parts.size() > 3 ? parts.at(3) : QStringLiteral("group")));
    }
    return favos;
}

QList<int> Ids(const QString& entries)
{
    // "7 8" becomes 7 and 8 in that order, which is the order in which the platform then lists the
    // organisations.
    QList<int> ids;
    for (const QString& id : entries.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        ids.append(id.toInt());
    }
    return ids;
}

ListForm* OrgList(const QWidget* content)
{
    return content->findChild<ListForm*>(QStringLiteral("org_group_list_form_"));
}

ListForm* NormalList(const QWidget* content)
{
    return content->findChild<ListForm*>(QStringLiteral("normal_group_list_form_"));
}

FavoGroupItemWidget* RowOf(const ListForm* list, int group_id)
{
    // Headers are items of the same list; the cast gives null for them and they are passed over.
    // The result is null when the circle has no row, and callers use it at once, so ask only for
    // circles that are listed.
    for (ListFormItemWidget* item : list->item_widget_list_) {
        auto* row = qobject_cast<FavoGroupItemWidget*>(item);
        if (row && row->favo_.entity.id == group_id) {
            return row;
        }
    }
    return nullptr;
}

}  // namespace

void CircleListTest::initTestCase()
{
    mwtest::StartClientServices();
    platform_ = vltest::StartClientPlatform();
    QVERIFY(platform_);
}

void CircleListTest::init()
{
    // The prepared answers and recorded boxes are static and would otherwise carry over from the
    // case before.
    MessageBoxForm::ResetSeam();
    platform_->Reset();
    mwtest::ClearListCache();
    // This replaces what the case before saved, so the order of the cases does not matter.
    mwtest::SaveSession(mwtest::Memberships({7, 8}));
}

void CircleListTest::ListsFollowTheReplies_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("favos");
    QTest::addColumn<QStringList>("org_rows");
    QTest::addColumn<QStringList>("normal_rows");
    QTest::addColumn<int>("open_group");
    // Circles 71 and 73 gather under organisation 7 although 72 stands between them in the reply.
    // Circle 74 has organisation 0 and goes to the other list, under H0. The first circle row, 71,
    // is the one opened.
    QTest::newRow("in the server's order")
        << 7 << "7 8"
        << "101:71:7 102:72:8 103:73:7 104:74:0" << QStringList({"H7", "71", "73", "H8", "72"})
        << QStringList({"H0", "74"}) << 71;
    // The section of organisation 8 moves to the front, and with it the circle opened at start: 72
    // instead of 71.
    QTest::newRow("current organisation first")
        << 8 << "7 8"
        << "101:71:7 102:72:8 103:73:7" << QStringList({"H8", "72", "H7", "71", "73"}) << QStringList({"H0"})
        << 72;
    // Organisation 9 comes from the saved session alone. It still gets the first header, but has
    // no circle to open, so 71 from the next section is opened.
    QTest::newRow("current organisation not listed")
        << 9 << "7"
        << "101:71:7 103:73:7" << QStringList({"H9", "H7", "71", "73"}) << QStringList({"H0"}) << 71;
    // 75 is of another type and appears in neither list. 76 belongs to organisation 5, which the
    // user is not listed in, so it joins the circles without an organisation.
    QTest::newRow("other kinds and other organisations")
        << 7 << "7"
        << "101:71:7 105:75:7:user 106:76:5" << QStringList({"H7", "71"}) << QStringList({"H0", "76"}) << 71;
    // H7 stays as a header without rows, and the search for a circle to open goes on to 72.
    QTest::newRow("an organisation without circles is passed over")
        << 7 << "7 8"
        << "102:72:8" << QStringList({"H7", "H8", "72"}) << QStringList({"H0"}) << 72;
    // 0 stands for no open circle.
    QTest::newRow("no followed circle still shows the organisations")
        << 7 << "7 8"
        << "" << QStringList({"H7", "H8"}) << QStringList({"H0"}) << 0;
}

void CircleListTest::ListsFollowTheReplies()
{
    QFETCH(int, current);
    QFETCH(QString, listed);
    QFETCH(QString, favos);
    QFETCH(QStringList, org_rows);
    QFETCH(QStringList, normal_rows);
    QFETCH(int, open_group);
    // Replaces the session from init with one that holds the current organisation alone; what the
    // server lists is set apart from it just below.
    mwtest::SaveSession(mwtest::Memberships({current}));
    const QJsonArray memberships = mwtest::Memberships(Ids(listed));
    mwtest::SetListReplies(platform_.get(), memberships, Favos(favos));
    // The capture and the spy must exist before the widget does, or an early line or signal would
    // be missed.
    vltest::LogCapture log;
    QSignalSpy loads(DatabaseManager::instance(), &DatabaseManager::LoadAllGroupMessageSignal);

    // After an interactive login there is no cache: the lists wait for the replies.
    MainFormContentWidget content;
    content.resize(1500, 900);
    content.show();
    QCOMPARE(mwtest::RowTexts(OrgList(&content)), QStringList());
    QVERIFY(log.WaitFor(kFinish));

    QCOMPARE(mwtest::RowTexts(OrgList(&content)), org_rows);
    QCOMPARE(mwtest::RowTexts(NormalList(&content)), normal_rows);
    QCOMPARE(content.OpenFavo().entity.id, open_group);
    // With no open circle there is no row to look up, and RowOf would return null.
    if (open_group != 0) {
        QVERIFY(RowOf(OrgList(&content), open_group)->IsSelected());
    }
    // The cache takes the replies whole and in the server's order. Even the "user" entry that no
    // list shows is in it.
    QCOMPARE(org_group_list::Read(org_group_list::kOrganizationListKey), memberships);
    QCOMPARE(org_group_list::Read(org_group_list::kGroupListKey), Favos(favos));
    // Every rebuild asks the store for the saved unread counts.
    QCOMPARE(loads.count(), 1);
    QCOMPARE(loads.at(0).at(0).toInt(), mwtest::kUserId);
    // One request for each list: the rebuild must not ask again.
    QCOMPARE(platform_->Requests(QStringLiteral("/kqorg-mine-organization/")).size(), 1);
    QCOMPARE(platform_->Requests(QStringLiteral("/kqmyfavo-v1.7.0/")).size(), 1);
}

void CircleListTest::CacheDecidesTheRebuild_data()
{
    QTest::addColumn<QString>("org_name");
    QTest::addColumn<QString>("favos");
    QTest::addColumn<bool>("rebuilt");
    QTest::addColumn<QStringList>("org_rows");
    // The replies equal the cached ones, so the rows made from the cache have to stay.
    QTest::newRow("same replies") << QString() << "101:71:7 102:72:8" << false
                                  << QStringList({"H7", "71", "H8", "72"});
    // The circles are unchanged and the row texts as well; only the name in the header tells that
    // the new reply was used.
    QTest::newRow("organisation renamed, same circles")
        << QStringLiteral("新的名字") << "101:71:7 102:72:8" << true << QStringList({"H7", "71", "H8", "72"});
    QTest::newRow("circle followed") << QString() << "101:71:7 102:72:8 103:73:8" << true
                                     << QStringList({"H7", "71", "H8", "72", "73"});
}

void CircleListTest::CacheDecidesTheRebuild()
{
    QFETCH(QString, org_name);
    QFETCH(QString, favos);
    QFETCH(bool, rebuilt);
    QFETCH(QStringList, org_rows);
    const QJsonArray first_memberships = mwtest::Memberships({7, 8});
    mwtest::SetListReplies(platform_.get(), first_memberships, Favos("101:71:7 102:72:8"));
    {
        vltest::LogCapture log;
        // This widget only fills the cache. It is gone at the end of the block, together with its
        // log capture, so its lines are not counted below.
        MainFormContentWidget earlier_run;
        QVERIFY(log.WaitFor(kFinish));
    }

    QJsonArray memberships = first_memberships;
    if (!org_name.isEmpty()) {
        // Entry 1 is the one for organisation 8, the header checked at the end.
        memberships[1] = mwtest::Membership(5008, 8, org_name);
    }
    mwtest::SetListReplies(platform_.get(), memberships, Favos(favos));
    vltest::LogCapture log;
    MainFormContentWidget content;
    // The cached lists show at once, before any reply.
    QCOMPARE(mwtest::RowTexts(OrgList(&content)), QStringList({"H7", "71", "H8", "72"}));
    // The pointers are kept to be compared, not followed: a rebuild may have deleted these widgets
    // by then.
    const QList<ListFormItemWidget*> cached_rows = OrgList(&content)->item_widget_list_;
    // Waiting for the finish line would time out in the row without a rebuild, so the wait is for
    // the handled circle reply.
    QVERIFY(log.WaitFor(kFavoReplyHandled));

    QCOMPARE(log.Count(kFinish), rebuilt ? 1 : 0);
    // A rebuild makes new row widgets. The same pointers in the same order mean that the list was
    // left alone.
    QCOMPARE(OrgList(&content)->item_widget_list_ == cached_rows, !rebuilt);
    QCOMPARE(mwtest::RowTexts(OrgList(&content)), org_rows);
    // The rows are H7, 71, H8 and 72, so index 2 is the second header.
    auto* second_header = qobject_cast<GroupHeaderWidget*>(OrgList(&content)->item_widget_list_.at(2));
    QVERIFY(second_header);
    QCOMPARE(second_header->Organization().name, org_name.isEmpty() ? QStringLiteral("机构8") : org_name);
}

void CircleListTest::FailedRequestsKeepTheLists_data()
{
    QTest::addColumn<QString>("failing_path");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<int>("circle_requests");
    // The circles are asked for only after the organisations have come, so a failure of the first
    // request leaves 0 circle requests, and a failure of the second leaves 1.
    QTest::newRow("organisation list") << "/kqorg-mine-organization/"
                                       << "机构列表加载失败，请检查网络" << 0;
    QTest::newRow("circle list") << "/kqmyfavo-v1.7.0/"
                                 << "圈列表加载失败，请检查网络状况！" << 1;
}

void CircleListTest::FailedRequestsKeepTheLists()
{
    QFETCH(QString, failing_path);
    QFETCH(QString, toast);
    QFETCH(int, circle_requests);
    mwtest::SetListReplies(platform_.get(), mwtest::Memberships({7, 8}), Favos("101:71:7"));
    {
        vltest::LogCapture log;
        // Fills the cache with H7, 71 and H8, the rows that have to survive the failure below.
        MainFormContentWidget earlier_run;
        QVERIFY(log.WaitFor(kFinish));
    }
    const QJsonArray cached_favos = org_group_list::Read(org_group_list::kGroupListKey);
    // Both new replies differ from the cache: if either were used, H8 would be missing or 72 would
    // take the place of 71.
    mwtest::SetListReplies(platform_.get(), mwtest::Memberships({7}), Favos("102:72:7"));
    // Comes after SetListReplies, which sets a good reply for the same path.
    platform_->SetJsonReply(QStringLiteral("GET"), failing_path, 500, QJsonObject());
    // Drops the first widget's requests, so the counts below belong to the second one.
    platform_->ClearRequests();
    // Set before the widget is made, so the answer is ready when the failure brings up its box.
    MessageBoxForm::SetNextAnswer(1);

    MainFormContentWidget content;
    QTRY_COMPARE_WITH_TIMEOUT(MessageBoxForm::ShownBoxes().size(), 1, 20000);
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).type, 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).text, toast);
    QCOMPARE(mwtest::RowTexts(OrgList(&content)), QStringList({"H7", "71", "H8"}));
    QCOMPARE(platform_->Requests(QStringLiteral("/kqmyfavo-v1.7.0/")).size(), circle_requests);
    // The cached circles stay as well, so the next start still has lists to show.
    QCOMPARE(org_group_list::Read(org_group_list::kGroupListKey), cached_favos);
}

void CircleListTest::SelectingCirclesAndOrganizations()
{
    mwtest::SetListReplies(platform_.get(), mwtest::Memberships({7, 8}),
                           Favos("101:71:7 103:73:7 102:72:8 104:74:0"));
    vltest::LogCapture log;
    MainFormContentWidget content;
    content.resize(1500, 900);
    content.show();
    // The mouse clicks and the visibility checks below need a window that is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&content));
    QVERIFY(log.WaitFor(kFinish));
    ListForm* org_list = OrgList(&content);
    ListForm* normal_list = NormalList(&content);
    SignalForwarder* hub = SignalForwarder::instance();
    // The spies start after the lists are built, so the opening of the first circle, 71, is not
    // counted.
    QSignalSpy announced(hub, &SignalForwarder::ChangeCurrentGroup);
    QSignalSpy hide_detail(hub, &SignalForwarder::HideMessageDetailForm);

    QTest::mouseClick(RowOf(org_list, 73), Qt::LeftButton);
    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.at(0).at(0).toInt(), 73);
    QCOMPARE(content.OpenFavo().entity.id, 73);
    // Once for the new current row, once for the circle page's reload.
    QCOMPARE(hide_detail.count(), 2);
    // The first circle, opened by the build itself, has to give up its selection.
    QVERIFY(!RowOf(org_list, 71)->IsSelected());

    // Switching to the other tab's circle deselects this list.
    content.findChild<QPushButton*>(QStringLiteral("normal_group_tab_button_"))->click();
    QVERIFY(normal_list->isVisible());
    QVERIFY(!org_list->isVisible());
    QTest::mouseClick(RowOf(normal_list, 74), Qt::LeftButton);
    QCOMPARE(content.OpenFavo().entity.id, 74);
    QVERIFY(!RowOf(org_list, 73)->IsSelected());
    // The flag is 1 on the list that holds the open circle and 0 on the other one.
    QCOMPARE(normal_list->extra_flag_, 1);
    QCOMPARE(org_list->extra_flag_, 0);
    content.findChild<QPushButton*>(QStringLiteral("org_group_tab_button_"))->click();

    // A circle chosen elsewhere becomes current; choosing it again changes nothing.
    emit hub->SelectFavo(RowOf(org_list, 72)->favo_);
    QCOMPARE(content.OpenFavo().entity.id, 72);
    // Counted anew, because selecting 72 for the first time may announce the change; only the
    // repetition has to stay silent.
    const int announcements = announced.count();
    emit hub->SelectFavo(RowOf(org_list, 72)->favo_);
    QCOMPARE(announced.count(), announcements);

    // The organisation's name opens its panel, made then, and makes its
    // header current.
    QVERIFY(!content.findChild<QWidget*>(QStringLiteral("org_management_content_widget_")));
    QSignalSpy view_shown(&content, &MainFormContentWidget::OrganizationViewFormShown);
    // The rows are H7, 71, 73, H8 and 72, so index 3 is the header of organisation 8.
    auto* header = qobject_cast<GroupHeaderWidget*>(org_list->item_widget_list_.at(3));
    QCOMPARE(header->Organization().id, 8);
    header->findChild<QPushButton*>(QStringLiteral("organization_name_button_"))->click();
    QCOMPARE(view_shown.count(), 1);
    QCOMPARE(view_shown.at(0).at(0).value<VLOrganization>().id, 8);
    QVERIFY(content.findChild<QWidget*>(QStringLiteral("org_management_content_widget_"))->isVisible());
    // Panel and circle page share one place, so showing one hides the other. The click on 71 below
    // brings the page back.
    QVERIFY(!content.findChild<QWidget*>(QStringLiteral("GroupContentForm"))->isVisible());
    QCOMPARE(org_list->latest_selected_widget_, header);
    QTest::mouseClick(RowOf(org_list, 71), Qt::LeftButton);
    QVERIFY(content.findChild<QWidget*>(QStringLiteral("GroupContentForm"))->isVisible());

    // The organisation panel asked for the organisation list, and once it had
    // the answer for its members: after that request none of the panel's is
    // under way to be counted with the lists' own below.
    QTRY_VERIFY_WITH_TIMEOUT(!platform_->Requests(QStringLiteral("/kqorg-user/")).isEmpty(), 20000);

    // Another current organisation comes first and the lists are asked for again.
    platform_->ClearRequests();
    VLOrgMember member;
    member.organization = 8;
    VLOrganization organization;
    organization.id = 8;
    organization.name = QStringLiteral("机构8");
    // The session is switched before the signal goes out, so whoever handles the signal already
    // finds organisation 8 as the current one.
    SwitchCurrentUserOrganization(member, organization);
    emit hub->SwitchCurrentOrganization(member, organization);
    // Not polled: the new order has to be there when the signal returns, before any answer to the
    // new requests.
    QCOMPARE(mwtest::RowTexts(org_list), QStringList({"H8", "72", "H7", "71", "73"}));
    QTRY_COMPARE_WITH_TIMEOUT(platform_->Requests(QStringLiteral("/kqorg-mine-organization/")).size(), 1,
                              20000);
}

void CircleListTest::CreatedCircleBecomesCurrent()
{
    mwtest::SetListReplies(platform_.get(), mwtest::Memberships({7}), Favos("101:71:7 103:73:7"));
    vltest::LogCapture log;
    MainFormContentWidget content;
    QVERIFY(log.WaitFor(kFinish));
    QCOMPARE(content.OpenFavo().entity.id, 71);

    // Set before OnCreateGroupSuccess, which asks for the lists again; the new circle is known
    // only from this second reply.
    mwtest::SetListReplies(platform_.get(), mwtest::Memberships({7}), Favos("101:71:7 103:73:7 105:75:7"));
    content.OnCreateGroupSuccess(75);
    // The log still holds the finish line of the first build, so the second build is done when two
    // are there.
    QVERIFY(log.WaitFor(kFinish, 2));
    QCOMPARE(mwtest::RowTexts(OrgList(&content)), QStringList({"H7", "71", "73", "75"}));
    // The new circle stands last and is opened all the same, where a plain build would open the
    // first one.
    QCOMPARE(content.OpenFavo().entity.id, 75);
}

void CircleListTest::UnfollowedCircleLeavesCacheAndList()
{
    mwtest::SetListReplies(platform_.get(), mwtest::Memberships({7}), Favos("101:71:7 103:73:7 104:74:0"));
    vltest::LogCapture log;
    MainFormContentWidget content;
    QVERIFY(log.WaitFor(kFinish));
    // Opens the circle that is about to go, so the case also covers what is opened in its place.
    emit SignalForwarder::instance()->SelectFavo(RowOf(OrgList(&content), 73)->favo_);

    // The signal carries the favo's id, 103, and not the circle's, 73.
    emit SignalForwarder::instance()->QuitGroupSuccess(103);
    QCOMPARE(mwtest::RowTexts(OrgList(&content)), QStringList({"H7", "71"}));
    QCOMPARE(org_group_list::Read(org_group_list::kGroupListKey), Favos("101:71:7 104:74:0"));
    // The open circle has left the list, so the first remaining one is opened.
    QCOMPARE(content.OpenFavo().entity.id, 71);

    emit SignalForwarder::instance()->QuitGroupSuccess(104);
    // The header H0 stays when its last circle goes.
    QCOMPARE(mwtest::RowTexts(NormalList(&content)), QStringList({"H0"}));
    QCOMPARE(org_group_list::Read(org_group_list::kGroupListKey), Favos("101:71:7"));
}

void CircleListTest::FloatingHeaderNamesTheTopSection()
{
    QString favos;
    for (int i = 0; i < 8; ++i) {
        // Eight circles for each of the two organisations, interleaved: the first turn gives
        // "100:70:7 200:80:8 ". Two headers and 16 rows are far higher than the 700 pixel window,
        // so the list can scroll.
        favos += QStringLiteral("%1:%2:7 %3:%4:8 ").arg(100 + i).arg(70 + i).arg(200 + i).arg(80 + i);
    }
    mwtest::SetListReplies(platform_.get(), mwtest::Memberships({7, 8}), Favos(favos));
    vltest::LogCapture log;
    MainFormContentWidget content;
    content.resize(1500, 700);
    content.show();
    QVERIFY(QTest::qWaitForWindowExposed(&content));
    QVERIFY(log.WaitFor(kFinish));
    ListForm* list = OrgList(&content);
    auto* floating = content.findChild<GroupHeaderWidget*>(QStringLiteral("current_org_header_widget_"));
    // The floating header is a child of the list itself and not one of its items, so it stays in
    // place while the rows scroll.
    QCOMPARE(floating->parentWidget(), list);
    QCOMPARE(floating->width(), list->width());
    QCOMPARE(floating->Organization().id, 7);
    // Index 0 is the first header and 1 to 8 are its circles, so the second header is at 9.
    auto* second_header = qobject_cast<GroupHeaderWidget*>(list->item_widget_list_.at(9));
    QCOMPARE(second_header->Organization().id, 8);
    // Rows added to a shown list show, and take their place, a moment later.
    QTRY_COMPARE(second_header->y(), 56 + 8 * 88);

    // The second header 20 pixels below the top pushes the first one out.
    list->verticalScrollBar()->setValue(second_header->y() - 20);
    QCOMPARE(floating->Organization().id, 7);
    QCOMPARE(floating->y(), 20 - floating->height());
    // Once it reached the top it is the one named.
    list->verticalScrollBar()->setValue(second_header->y() + 30);
    QCOMPARE(floating->Organization().id, 8);
    QCOMPARE(floating->y(), 0);
    // Scrolling back must bring the first name back too, not only move forward through the
    // sections.
    list->verticalScrollBar()->setValue(0);
    QCOMPARE(floating->Organization().id, 7);
}

void CircleListTest::PortraitsComeForRowsInView()
{
    // 40 circles, each with a portrait of a colour of its own.
    QJsonArray favos;
    for (int i = 0; i < 40; ++i) {
        const int group_id = 300 + i;
        const QString path = QStringLiteral("portraits/%1.png").arg(group_id);
        QImage portrait(96, 96, QImage::Format_RGB32);
        // Red and green change by 6 with each circle, from (0, 255, 128) to (234, 21, 128), so a
        // portrait in the wrong row is noticed. PNG keeps the colours exactly, which allows
        // comparing them for equality.
        portrait.fill(QColor(i * 6, 255 - i * 6, 128));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        portrait.save(&buffer, "PNG");
        platform_->PutFile(path, png, QStringLiteral("image/png"));
        QJsonObject favo = mwtest::Favo(1000 + i, group_id, 7);
        // Qt's JSON objects are values: the entity taken out is a copy and has to be put back
        // after the change.
        QJsonObject entity = favo.value(QStringLiteral("entity")).toObject();
        entity.insert(QStringLiteral("portrait_qc"), platform_->FileUrl(path));
        favo.insert(QStringLiteral("entity"), entity);
        favos.append(favo);
    }
    mwtest::SetListReplies(platform_.get(), mwtest::Memberships({7}), favos);
    // Counts the portrait requests for each circle, with the id read from the file name:
    // "/files/portraits/305.png" counts for 305.
    const auto requested = [this]() {
        QMap<int, int> counts;
        for (const vltest::ReceivedRequest& request : platform_->Requests()) {
            if (request.path.startsWith(QLatin1String("/files/portraits/"))) {
                counts[request.path.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0).toInt()]++;
            }
        }
        return counts;
    };
    // False while no picture is set yet, so it can be polled. The centre pixel is enough because
    // each portrait has a single colour.
    const auto shows_its_portrait = [](FavoGroupItemWidget* row) {
        const QImage shown = Child<QLabel>(row, "portrait_label_")->pixmap(Qt::ReturnByValue).toImage();
        const int i = row->favo_.entity.id - 300;
        return !shown.isNull() &&
               shown.pixelColor(shown.width() / 2, shown.height() / 2) == QColor(i * 6, 255 - i * 6, 128);
    };
    vltest::LogCapture log;
    MainFormContentWidget content;
    content.resize(1500, 700);
    content.show();
    QVERIFY(QTest::qWaitForWindowExposed(&content));
    QVERIFY(log.WaitFor(kFinish));
    ListForm* list = OrgList(&content);
    // One header and 39 rows above it put the last row at 3488. Before the rows have taken their
    // places, which of them are in view means nothing.
    QTRY_COMPARE(list->item_widget_list_.last()->y(), 56 + 39 * 88);
    const auto rows_in_view = [list]() {
        QSet<int> ids;
        for (ListFormItemWidget* item : list->item_widget_list_) {
            auto* row = qobject_cast<FavoGroupItemWidget*>(item);
            // Empty for rows scrolled out of the list; a row showing only partly counts as in
            // view.
            if (row && !row->visibleRegion().isEmpty()) {
                ids.insert(row->favo_.entity.id);
            }
        }
        return ids;
    };

    // The rows in view show their portraits; no other row asked for one.
    const QSet<int> first_view = rows_in_view();
    // A list of at most 700 pixels has room for about eight rows of 88. The bounds make sure that
    // the helper tells some rows in view from the rest.
    QVERIFY(first_view.size() >= 5 && first_view.size() < 10);
    QTRY_VERIFY_WITH_TIMEOUT(shows_its_portrait(RowOf(list, 300)), 20000);
    for (int id : first_view) {
        QTRY_VERIFY(shows_its_portrait(RowOf(list, id)));
    }
    const QMap<int, int> first_counts = requested();
    QList<int> expected = first_view.values();
    // QMap gives its keys in ascending order while a QSet has no order, so the expected ids are
    // sorted before they are compared.
    std::sort(expected.begin(), expected.end());
    QCOMPARE(first_counts.keys(), expected);

    // Scrolled to the end: the rows now in view fetch theirs, once each, and
    // every row keeps its own circle.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    const QSet<int> last_view = rows_in_view();
    // 339 is the last circle, so the list really is at its end.
    QVERIFY(last_view.contains(339));
    for (int id : last_view) {
        QTRY_VERIFY_WITH_TIMEOUT(shows_its_portrait(RowOf(list, id)), 20000);
    }
    const QMap<int, int> counts = requested();
    // The rows passed over by the jump to the end must not have asked for anything: the requests
    // are those of the first view and the last view together.
    QCOMPARE(QSet<int>(counts.keyBegin(), counts.keyEnd()), first_view + last_view);
    for (int count : counts) {
        // A row that was in view before, or was drawn more than once, must not fetch its portrait
        // again.
        QCOMPARE(count, 1);
    }
    for (int i = 0; i < 40; ++i) {
        // Index 0 is the header, so circle 300 + i is at i + 1.
        auto* row = qobject_cast<FavoGroupItemWidget*>(list->item_widget_list_.at(i + 1));
        QCOMPARE(row->favo_.entity.id, 300 + i);
        QCOMPARE(Child<QLabel>(row, "name_label_")->text(), QStringLiteral("圈%1").arg(300 + i));
    }
}
