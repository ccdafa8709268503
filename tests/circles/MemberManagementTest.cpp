/*
 * Drives the member page of demo circles with mouse clicks and compares three views of the result:
 * the rows on the card, the message boxes shown and the requests the fake platform received. One
 * platform, started in initTestCase, serves the whole class; init clears recorded requests and
 * prepared replies but not the circles' memberships. The tests therefore depend on their order:
 * the colleague invited into circle 305 by the first one is expected there by the removal test.
 * Loads and answers are awaited with the QTRY macros, while filtering and ticking act at once and
 * are compared directly.
 */
#include "MemberManagementTest.h"

#include "CirclesTestSupport.h"
#include "circles/GroupMemberItemWidget.h"
#include "circles/GroupMemberListForm.h"
#include "circles/MemberManagementForm.h"
#include "circles/SelectInviteMemberForm.h"
#include "session/CurrentUserInfo.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/SearchBar.h"
#include "widgets/list/ListForm.h"
#include "widgets/memberpicker/MemberPickerItemWidget.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// The member page of a demo circle as the overlay shows it.
std::unique_ptr<MemberManagementForm> OpenMembers(int group_id)
{
    // The circle is set before the page is shown, and its rows arrive later, so callers wait for
    // them with QTRY_COMPARE. Null means that the window was not exposed in time; callers check
    // for it before touching the page.
    auto page = std::make_unique<MemberManagementForm>();
    page->SetFavoGroupDetail(circlestest::DemoDetail(group_id));
    page->resize(1400, 900);
    page->show();
    if (!QTest::qWaitForWindowExposed(page.get())) {
        return nullptr;
    }
    return page;
}

// Reads the label texts in row order, so one comparison covers who is listed, the order and the
// name displayed. A row needs a QLabel whose object name is name_label_, because the result of
// findChild is used directly.
QStringList Names(const ListForm* list)
{
    QStringList names;
    for (const ListFormItemWidget* row : list->item_widget_list_) {
        names.append(row->findChild<QLabel*>(QStringLiteral("name_label_"))->text());
    }
    return names;
}

// Returns the first row showing exactly this name, or null when there is none. A reload replaces
// the row widgets, so look the row up again afterwards instead of keeping the pointer.
GroupMemberItemWidget* RowOf(const ListForm* list, const QString& name)
{
    for (ListFormItemWidget* row : list->item_widget_list_) {
        if (row->findChild<QLabel*>(QStringLiteral("name_label_"))->text() == name) {
            return qobject_cast<GroupMemberItemWidget*>(row);
        }
    }
    return nullptr;
}

// Matches the nickname in the member data, not the label. The static_cast relies on the picker's
// list holding MemberPickerItemWidget rows and nothing else.
MemberPickerItemWidget* PickerRow(SelectInviteMemberForm* picker, const QString& name)
{
    for (ListFormItemWidget* row : picker->member_list()->item_widget_list_) {
        auto* person = static_cast<MemberPickerItemWidget*>(row);
        if (person->member().nickname == name) {
            return person;
        }
    }
    return nullptr;
}

// Takes the latest invitation, and gives an empty object before one has come. Its members array
// then reads as empty, which lets QTRY_COMPARE poll this function until the request arrives.
QJsonObject InviteBody(const vltest::FakePlatform* platform)
{
    const QList<vltest::ReceivedRequest> invites =
        platform->Requests(QStringLiteral("/kqgroup-member-invite/"));
    return invites.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(invites.last().body).object();
}

}  // namespace

// When the demo does not start, the failed check here makes Qt Test skip the test functions, so
// they may use platform_ without asking.
void MemberManagementTest::initTestCase()
{
    platform_ = circlestest::StartDemo();
    QVERIFY(platform_);
}

void MemberManagementTest::init()
{
    MessageBoxForm::ResetSeam();
    platform_->ClearReplies();
    platform_->ClearRequests();
}

void MemberManagementTest::cleanupTestCase()
{
    platform_.reset();
}

// Follows one invitation from the add button to the reloaded list. It leaves 李强 in circle 305,
// which OwnerRemovesMembers counts on.
void MemberManagementTest::InviteFromTheOrganization()
{
    // 青年教师成长营, the demo user's circle in 青禾教育研究院.
    const std::unique_ptr<MemberManagementForm> page = OpenMembers(305);
    QVERIFY(page);
    GroupMemberListForm* card = page->member_list_form();
    QTRY_COMPARE(Names(card->member_list()), QStringList({"林晓", "张伟", "王芳", "陈静"}));
    QVERIFY(card->add_button()->isVisible());
    QVERIFY(!card->hint_label()->isVisible());

    QTest::mouseClick(card->add_button(), Qt::LeftButton);
    SelectInviteMemberForm* picker = page->select_invite_member_form();
    QVERIFY(page->add_member_container()->isVisible());
    QTRY_COMPARE(platform_->Requests(QStringLiteral("/kqorg-user/")).size(), 1);
    QCOMPARE(
        platform_->Requests(QStringLiteral("/kqorg-user/")).at(0).QueryItem(QStringLiteral("organization")),
        QStringLiteral("201"));
    // The organisation's members outside the circle, in the platform's order,
    // under their names there.
    QTRY_COMPARE(Names(picker->member_list()),
                 QStringList({"李强", "孙丽", "周杰", "吴敏", "郑浩", "冯雪", "何涛"}));
    MemberPickerItemWidget* row = PickerRow(picker, QStringLiteral("李强"));
    QCOMPARE(row->member().id, 1004);
    QTest::mouseClick(row, Qt::LeftButton);
    QCOMPARE(picker->selected_ids(), QSet<int>({1004}));
    QVERIFY(!picker->select_all_box()->isChecked());
    QTest::mouseClick(picker->confirm_button(), Qt::LeftButton);
    // Checked without waiting: the picker closes on the click itself, not on the platform's
    // answer.
    QVERIFY(!page->add_member_container()->isVisible());

    QTRY_COMPARE(InviteBody(platform_.get()).value(QStringLiteral("members")).toArray(), QJsonArray({1004}));
    QCOMPARE(InviteBody(platform_.get()).value(QStringLiteral("group")).toInt(), 305);
    // The owner's invitation adds at once: the list loads again.
    QTRY_COMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).text, QStringLiteral("已添加"));
    QTRY_COMPARE(Names(card->member_list()), QStringList({"林晓", "张伟", "王芳", "陈静", "李强"}));
    // The picker is empty for its next use.
    QVERIFY(picker->member_list()->item_widget_list_.isEmpty());
    QVERIFY(picker->selected_ids().isEmpty());
}

// Without an organisation the picker takes its rows from the friend list. 张伟 is a friend too, but
// is left out because he is in the circle.
void MemberManagementTest::InviteFriendsAsOwner()
{
    // 摄影爱好者, the demo user's circle of no organisation, with 张伟.
    const std::unique_ptr<MemberManagementForm> page = OpenMembers(323);
    QVERIFY(page);
    GroupMemberListForm* card = page->member_list_form();
    QTRY_COMPARE(Names(card->member_list()).size(), 2);
    QTest::mouseClick(card->add_button(), Qt::LeftButton);
    SelectInviteMemberForm* picker = page->select_invite_member_form();
    QTRY_COMPARE(platform_->Requests(QStringLiteral("/kqfriend-mine/")).size(), 1);
    QVERIFY(platform_->Requests(QStringLiteral("/kqorg-user/")).isEmpty());
    // Friends outside the circle: the remark name first, the nickname without one.
    QTRY_COMPARE(picker->member_list()->item_widget_list_.size(), 2);
    QVERIFY(PickerRow(picker, QStringLiteral("李强")));
    QVERIFY(PickerRow(picker, QStringLiteral("赵敏老师")));

    // Select all under a filter ticks the rows shown only.
    picker->search_bar()->line_edit()->setText(QStringLiteral("赵"));
    QCOMPARE(picker->member_list()->item_widget_list_.size(), 1);
    QTest::mouseClick(picker->select_all_box(), Qt::LeftButton);
    QCOMPARE(picker->selected_ids(), QSet<int>({1006}));
    // Clearing the filter brings 李强 back unticked. With 1006 ticked and 1004 not, the choice is
    // one of two, so the box ticked under the filter has to clear itself.
    picker->search_bar()->line_edit()->clear();
    QCOMPARE(picker->member_list()->item_widget_list_.size(), 2);
    QVERIFY(PickerRow(picker, QStringLiteral("赵敏老师"))->IsSelected());
    QVERIFY(!PickerRow(picker, QStringLiteral("李强"))->IsSelected());
    QVERIFY(!picker->select_all_box()->isChecked());
    QTest::mouseClick(picker->confirm_button(), Qt::LeftButton);
    QTRY_COMPARE(InviteBody(platform_.get()).value(QStringLiteral("members")).toArray(), QJsonArray({1006}));
    QTRY_COMPARE(Names(card->member_list()).size(), 3);
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).text, QStringLiteral("已添加"));
}

// The same steps as for an owner, but the answer leaves the membership pending, so the box has
// another text and the list must not load again.
void MemberManagementTest::InviteFriendsWaitsForConsent()
{
    // 周末徒步, owned by 李强: a member's invitation waits.
    const std::unique_ptr<MemberManagementForm> page = OpenMembers(321);
    QVERIFY(page);
    GroupMemberListForm* card = page->member_list_form();
    QTRY_COMPARE(Names(card->member_list()).size(), 3);
    QTest::mouseClick(card->add_button(), Qt::LeftButton);
    SelectInviteMemberForm* picker = page->select_invite_member_form();
    QTRY_COMPARE(picker->member_list()->item_widget_list_.size(), 1);
    QVERIFY(PickerRow(picker, QStringLiteral("张伟老师")));
    QTest::mouseClick(picker->select_all_box(), Qt::LeftButton);
    const int loads = platform_->Requests(QStringLiteral("/kqgroup-members/")).size();
    QTest::mouseClick(picker->confirm_button(), Qt::LeftButton);
    QTRY_COMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).text, QStringLiteral("邀请已发出，请等待圈主或被邀请人同意"));
    QCOMPARE(InviteBody(platform_.get()).value(QStringLiteral("members")).toArray(), QJsonArray({1002}));
    // An absence can only be shown by waiting: the lambda gets 500 ms to see a further load, and a
    // passing run uses them up.
    QVERIFY(!QTest::qWaitFor(
        [&]() { return platform_->Requests(QStringLiteral("/kqgroup-members/")).size() > loads; }, 500));
    QCOMPARE(Names(card->member_list()).size(), 3);
}

void MemberManagementTest::PickerConfirmsOnlyAChoice()
{
    const std::unique_ptr<MemberManagementForm> page = OpenMembers(321);
    QVERIFY(page);
    GroupMemberListForm* card = page->member_list_form();
    QTRY_COMPARE(Names(card->member_list()).size(), 3);
    SelectInviteMemberForm* picker = page->select_invite_member_form();
    // Both spies run through the whole test, so their counts add up: hidden is 1 after the empty
    // confirmation and 2 after the cancel, while confirmed has to stay 0.
    QSignalSpy confirmed(picker, &SelectInviteMemberForm::ConfirmSelectInviteMemberList);
    QSignalSpy hidden(picker, &SelectInviteMemberForm::HideSelectInviteMemberForm);

    // Nothing chosen: the picker only closes.
    QTest::mouseClick(card->add_button(), Qt::LeftButton);
    QTRY_COMPARE(picker->member_list()->item_widget_list_.size(), 1);
    QTest::mouseClick(picker->confirm_button(), Qt::LeftButton);
    QCOMPARE(hidden.count(), 1);
    QCOMPARE(confirmed.count(), 0);

    // Cancelled with a row ticked: the next opening starts with none.
    QTest::mouseClick(card->add_button(), Qt::LeftButton);
    QTRY_COMPARE(picker->member_list()->item_widget_list_.size(), 1);
    QTest::mouseClick(picker->member_list()->item_widget_list_.at(0), Qt::LeftButton);
    QCOMPARE(picker->selected_ids().size(), 1);
    QTest::mouseClick(picker->close_button(), Qt::LeftButton);
    QCOMPARE(hidden.count(), 2);
    QVERIFY(!page->add_member_container()->isVisible());
    QTest::mouseClick(card->add_button(), Qt::LeftButton);
    QTRY_COMPARE(picker->member_list()->item_widget_list_.size(), 1);
    QVERIFY(!picker->member_list()->item_widget_list_.at(0)->IsSelected());
    QVERIFY(picker->selected_ids().isEmpty());
    QCOMPARE(confirmed.count(), 0);
    QVERIFY(platform_->Requests(QStringLiteral("/kqgroup-member-invite/")).isEmpty());
}

void MemberManagementTest::OwnerRemovesMembers()
{
    const std::unique_ptr<MemberManagementForm> page = OpenMembers(305);
    QVERIFY(page);
    GroupMemberListForm* card = page->member_list_form();
    // 李强 is here because InviteFromTheOrganization added him, so this test cannot run alone.
    QTRY_COMPARE(Names(card->member_list()), QStringList({"林晓", "张伟", "王芳", "陈静", "李强"}));
    // "移除" on every row but the owner's own.
    QVERIFY(!RowOf(card->member_list(), QStringLiteral("林晓"))->remove_button());
    for (const QString& name : {"张伟", "王芳", "陈静", "李强"}) {
        QVERIFY2(RowOf(card->member_list(), name)->remove_button(), qPrintable(name));
    }

    // Declined: nothing is sent.
    MessageBoxForm::SetNextAnswer(0);
    // The answer has to be set before the click, because the box is asked and answered while the
    // click is handled.
    QTest::mouseClick(RowOf(card->member_list(), QStringLiteral("王芳"))->remove_button(), Qt::LeftButton);
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).text, QStringLiteral("移除\"王芳\"？"));
    QVERIFY(!QTest::qWaitFor(
        [&]() { return !platform_->Requests(QStringLiteral("/kqgroup-member-delete-bulk/")).isEmpty(); },
        300));

    MessageBoxForm::SetNextAnswer(1);
    // Read while the row still exists, since the removal takes it off the list. The request below
    // must carry this id of the row's entry.
    const int membership = RowOf(card->member_list(), QStringLiteral("王芳"))->entry().id;
    QTest::mouseClick(RowOf(card->member_list(), QStringLiteral("王芳"))->remove_button(), Qt::LeftButton);
    QTRY_COMPARE(Names(card->member_list()), QStringList({"林晓", "张伟", "陈静", "李强"}));
    const QList<vltest::ReceivedRequest> removals =
        platform_->Requests(QStringLiteral("/kqgroup-member-delete-bulk/"));
    QCOMPARE(removals.size(), 1);
    QCOMPARE(QJsonDocument::fromJson(removals.at(0).body).object().value(QStringLiteral("members")).toArray(),
             QJsonArray({membership}));
    // Gone from the filter at once, and from the platform.
    card->search_bar()->line_edit()->setText(QStringLiteral("王"));
    QVERIFY(card->member_list()->item_widget_list_.isEmpty());
    QCOMPARE(circlestest::DemoDetail(305).member_count, 4);
}

// Lets the list reload while the question about a row is still open, so that the consent comes
// back to a row already destroyed. No removal may go out then, and 陈静 stays.
void MemberManagementTest::RowReloadedWhileAsked()
{
    const std::unique_ptr<MemberManagementForm> page = OpenMembers(305);
    QVERIFY(page);
    GroupMemberListForm* card = page->member_list_form();
    QTRY_VERIFY(RowOf(card->member_list(), QStringLiteral("陈静")));
    // The owner's invitation adds at once; its answer, late, reloads the list.
    const QString invite = QStringLiteral("/kqgroup-member-invite/");
    // The reply must be held before the invitation is sent, or the platform would answer by
    // itself. The status active makes the form treat the person as added, show "已添加" and reload.
    platform_->SetHeldReply(QStringLiteral("POST"), invite, 200,
                            QJsonArray{QJsonObject{{QStringLiteral("status"), QStringLiteral("active")}}});
    card->OnConfirmSelectInviteMemberList({1004});
    // The invitation has to be waiting at the platform before the box opens, because the callback
    // expects to release exactly one held reply.
    QTRY_COMPARE_WITH_TIMEOUT(platform_->Requests(invite).size(), 1, 20000);

    // "移除" is asked while the answer comes: the row asked about is gone.
    const QPointer<GroupMemberItemWidget> row = RowOf(card->member_list(), QStringLiteral("陈静"));
    // QPointer turns null when the widget is destroyed, which is how the callback below knows that
    // the reload has happened.
    QVERIFY(row);
    // Answers are used up in order: this one goes to the question and runs its callback while the
    // box is open, the next one to the notice about the invitation.
    MessageBoxForm::SetNextAnswer(1, [&]() {
        QCOMPARE(platform_->ReleaseHeldReplies(QStringLiteral("POST"), invite), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!row, 20000);
    });
    MessageBoxForm::SetNextAnswer(1);  // "已添加"
    // The row is alive when the click starts and gone when it returns, so row must not be used
    // after this line.
    QTest::mouseClick(row->remove_button(), Qt::LeftButton);
    QCOMPARE(MessageBoxForm::ShownBoxes().size(), 2);
    QCOMPARE(MessageBoxForm::ShownBoxes().at(0).text, QStringLiteral("移除\"陈静\"？"));
    QCOMPARE(MessageBoxForm::ShownBoxes().at(1).text, QStringLiteral("已添加"));
    QVERIFY(!QTest::qWaitFor(
        [&]() { return !platform_->Requests(QStringLiteral("/kqgroup-member-delete-bulk/")).isEmpty(); },
        500));
    QTRY_VERIFY(RowOf(card->member_list(), QStringLiteral("陈静")));
}

// Checks two layers: the page offers no button to someone who does not own the circle, and the
// platform refuses the request if it is made anyway.
void MemberManagementTest::OthersCannotRemove()
{
    // 高一年级组 belongs to 王芳.
    const std::unique_ptr<MemberManagementForm> page = OpenMembers(302);
    QVERIFY(page);
    GroupMemberListForm* card = page->member_list_form();
    QTRY_COMPARE(Names(card->member_list()).size(), 3);
    for (ListFormItemWidget* row : card->member_list()->item_widget_list_) {
        QVERIFY(!qobject_cast<GroupMemberItemWidget*>(row)->remove_button());
    }
    // Asked anyway, the platform refuses and the row stays.
    GroupMemberItemWidget removable(RowOf(card->member_list(), QStringLiteral("张伟"))->entry(), true);
    // The row was built by hand with true, which gives it the button that the page withheld. After
    // a refusal it must not announce its deletion.
    QSignalSpy deleted(&removable, &ListFormItemWidget::DeletCurrentItem);
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(removable.remove_button(), Qt::LeftButton);
    QTRY_COMPARE(MessageBoxForm::ShownBoxes().size(), 2);
    QCOMPARE(MessageBoxForm::ShownBoxes().at(1).text, QStringLiteral("删除失败，请重试"));
    QCOMPARE(deleted.count(), 0);
    QCOMPARE(circlestest::DemoDetail(302).member_count, 3);
}

// Ownership is not enough here: in the organisation's main circle the hint takes the place of the
// add button, and even the owner gets no remove buttons.
void MemberManagementTest::MainCircleShowsTheHint()
{
    // 教研室 is 青禾教育研究院's main circle; the demo user owns it.
    const std::unique_ptr<MemberManagementForm> page = OpenMembers(301);
    QVERIFY(page);
    GroupMemberListForm* card = page->member_list_form();
    QTRY_COMPARE(Names(card->member_list()).size(), 5);
    QVERIFY(card->hint_label()->isVisible());
    QCOMPARE(card->hint_label()->text(), QStringLiteral("请在机构管理中进行成员管理"));
    QVERIFY(!card->add_button()->isVisible());
    for (ListFormItemWidget* row : card->member_list()->item_widget_list_) {
        QVERIFY(!qobject_cast<GroupMemberItemWidget*>(row)->remove_button());
    }
    // Closing swaps them back and empties the card.
    QSignalSpy closed(card, &GroupMemberListForm::CancelMemberManagement);
    QTest::mouseClick(card->close_button(), Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
    QVERIFY(card->member_list()->item_widget_list_.isEmpty());
    // After closing, isVisible could be false just because the card itself is hidden. isVisibleTo
    // asks whether the label would show if the card did.
    QVERIFY(!card->hint_label()->isVisibleTo(card));
    QVERIFY(card->add_button()->isVisibleTo(card));
}

// The rows follow the text at once, from five to one to none and back to five.
void MemberManagementTest::FilterByName()
{
    const std::unique_ptr<MemberManagementForm> page = OpenMembers(301);
    QVERIFY(page);
    GroupMemberListForm* card = page->member_list_form();
    QTRY_COMPARE(Names(card->member_list()).size(), 5);
    QLineEdit* filter = card->search_bar()->line_edit();
    filter->setText(QStringLiteral("王"));
    QCOMPARE(Names(card->member_list()), QStringList({"王芳"}));
    filter->setText(QStringLiteral("无此人"));
    QVERIFY(card->member_list()->item_widget_list_.isEmpty());
    filter->clear();
    QCOMPARE(Names(card->member_list()).size(), 5);
    QCOMPARE(card->members().size(), 5);
}
