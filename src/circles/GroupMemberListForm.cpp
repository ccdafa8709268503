/*
 * Fills the member card from the server and keeps two layers of state: members_ holds the whole
 * circle, while the rows show whatever part of it passes the name filter. A load starts at every
 * showEvent and after an invitation that made somebody active at once; its reply refills members_
 * and the rows are built from that. Typing in the search field only filters members_ again,
 * without a request. SetFavoGroupDetail has to run before the card is shown, because the request,
 * the remove buttons and the choice between hint and button all read favo_group_detail_.
 */
#include "circles/GroupMemberListForm.h"

#include "circles/GroupMemberItemWidget.h"
#include "common/Logging.h"
#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "common/constants/UiTexts.h"
#include "model/circles/MemberRules.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "session/CurrentUserInfo.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/SearchBar.h"
#include "widgets/StyledBackground.h"
#include "widgets/WidgetUtilities.h"
#include "widgets/list/ListForm.h"
#include "widgets/memberpicker/MemberListParts.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkReply>
#include <QVBoxLayout>

GroupMemberListForm::GroupMemberListForm(QWidget* parent) : QWidget(parent)
{
    setFixedSize(786, 581);
    setObjectName(QStringLiteral("MemberListForm"));
    setStyleSheet(QStringLiteral("#MemberListForm{background: #FFFFFF;border-radius: 8px;}"));

    title_bar_.setFixedSize(578, 48);
    search_bar_ = NewMemberSearchBar();
    connect(search_bar_, &SearchBar::textChanged, this, &GroupMemberListForm::OnSearchBarTextChanged);
    close_button_.setObjectName(QStringLiteral("close_button_"));
    SetUpCloseIconButton(&close_button_);
    connect(&close_button_, &QPushButton::clicked, this, &GroupMemberListForm::OnCloseFormButtonClicked);
    auto* title = new QHBoxLayout(&title_bar_);
    title->setContentsMargins(0, 0, 0, 0);
    title->setSpacing(0);
    title->addWidget(search_bar_);
    title->addSpacing(48);
    // The layout makes close_button_ a child of title_bar_, though both are members held by value.
    // Members are destroyed in reverse order of declaration, so close_button_ must stay declared
    // after title_bar_: it then leaves its parent first, and title_bar_ deletes only children made
    // with new.
    title->addWidget(&close_button_);

    list_ = NewMemberList();

    bottom_bar_.setFixedSize(578, 40);
    hint_label_ = new QLabel(kTextMembersManagedInOrg);
    hint_label_->setObjectName(QStringLiteral("hint_label_"));
    hint_label_->setStyleSheet(QStringLiteral("QLabel{font-family: ") + kUiFontFamily +
                               QStringLiteral(";font-size: 18px;color: #333333;border: 0px;}"));
    // The hint and the add button take turns. This is the state for ordinary circles, which
    // OnCloseFormButtonClicked restores.
    hint_label_->hide();
    add_button_ = new QPushButton(QStringLiteral("添加成员"));
    add_button_->setObjectName(QStringLiteral("add_button_"));
    add_button_->setFixedSize(120, 40);
    add_button_->setFocusPolicy(Qt::NoFocus);
    add_button_->setCursor(Qt::PointingHandCursor);
    add_button_->setStyleSheet(QStringLiteral("QPushButton{font-size: 18px;font-family: ") + kUiFontFamily +
                               QStringLiteral(";border-radius: 8px;color: #FFFFFF;background: #738DBA;}"));
    connect(add_button_, &QPushButton::clicked, this, &GroupMemberListForm::OnAddMemberButtonClicked);
    auto* bottom = new QHBoxLayout(&bottom_bar_);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    bottom->addStretch();
    bottom->addWidget(hint_label_);
    bottom->addStretch();
    bottom->addWidget(add_button_);

    auto* layout = new QVBoxLayout(this);
    // Of the height of 581, the margins take 38 + 49, the two bars 48 + 40 and the gaps 24 + 24,
    // which leaves 358 for the list.
    layout->setContentsMargins(104, 38, 60, 49);
    layout->setSpacing(0);
    layout->addWidget(&title_bar_);
    layout->addSpacing(24);
    layout->addWidget(list_);
    layout->addSpacing(24);
    layout->addWidget(&bottom_bar_);
}

GroupMemberListForm::~GroupMemberListForm() = default;

void GroupMemberListForm::SetFavoGroupDetail(const VLFavoGroupDetail& detail)
{
    // Only stores the detail. The member request for it goes out at the next showEvent.
    favo_group_detail_ = detail;
}

void GroupMemberListForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Switches in one direction only, from the button to the hint. The way back is in
    // OnCloseFormButtonClicked.
    if (member_rules::IsMainCircle(favo_group_detail_)) {
        hint_label_->show();
        add_button_->hide();
    }
    LoadMemberList();
}

void GroupMemberListForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
}

// Rows and members_ go together, so a filter text typed while a load is running finds no members
// of the previous content to show.
void GroupMemberListForm::ClearMembers()
{
    list_->Clear();
    members_.clear();
}

void GroupMemberListForm::ClearSearchText()
{
    search_bar_->line_edit()->clear();
}

void GroupMemberListForm::LoadMemberList()
{
    qCDebug(lcCircles) << "--------load member list begin-----------";
    ClearMembers();
    QNetworkReply* reply = NetworkManager::instance()->GetGroupMemberList(favo_group_detail_.id);
    if (reply) {
        // The ticket is attached to the reply itself, since the finished handler gets nothing but
        // the reply and has to read the ticket back from it. Without a reply nothing is issued and
        // the list stays empty.
        SetRequestTicket(reply, member_list_request_.Issue());
        connect(reply, &QNetworkReply::finished, this,
                &GroupMemberListForm::OnGetGroupMemberListRequestFinished);
    }
}

void GroupMemberListForm::OnGetGroupMemberListRequestFinished()
{
    // sender() names the reply only while a signal is running this slot, so the method is not
    // meant for direct calls.
    const ReplyRelease reply = TakeReply(sender());
    // The null test must come first, as the other two use the reply. A failed load ends without a
    // toast and leaves the list as LoadMemberList cleared it; an outdated reply leaves the newer
    // load's rows alone.
    if (!reply || !member_list_request_.Answers(RequestTicketOf(reply.get())) ||
        reply->error() != QNetworkReply::NoError) {
        return;
    }
    qCDebug(lcCircles) << "--------load member list end-----------";
    members_.clear();
    // A body that is not a JSON array gives an empty array here, and so an empty list.
    for (const QJsonValue& value : QJsonDocument::fromJson(reply->readAll()).array()) {
        members_.append(VLGroupMemberEntry(value.toObject()));
    }
    // The user may have typed while the request was running, so the current search text applies to
    // the new members at once.
    ShowMemberList(member_rules::FilterByAlias(members_, search_bar_->line_edit()->text()));
}

void GroupMemberListForm::ShowMemberList(const QVector<VLGroupMemberEntry>& entries)
{
    list_->Clear();
    const int user_id = GetCurrentUserInfo().id;
    const bool may_remove = member_rules::MayRemoveMembers(favo_group_detail_, user_id);
    for (const VLGroupMemberEntry& entry : entries) {
        // Nobody gets a remove button on their own row: if user 7 may remove members, the rows of
        // users 8 and 9 are removable and the row of user 7 is not. This compares user ids,
        // whereas the handler below goes by the id of the membership.
        auto* row = new GroupMemberItemWidget(entry, may_remove && entry.member.id != user_id);
        // A removed member is gone for the filter and the invitation too.
        const int membership_id = entry.id;
        // The id is captured by value because entry refers into a list that may be gone when the
        // signal comes. A row's position would not do either: with a filter, row 0 can be the
        // third element of members_, and each removal shifts those after it.
        connect(row, &ListFormItemWidget::DeletCurrentItem, this, [this, membership_id]() {
            for (int i = 0; i < members_.size(); ++i) {
                if (members_.at(i).id == membership_id) {
                    members_.remove(i);
                    break;
                }
            }
        });
        list_->AddItemWidget(row, 0, Qt::AlignTop);
    }
}

void GroupMemberListForm::OnSearchBarTextChanged(QString text)
{
    // Filtering starts from members_ and not from the rows on screen, so shortening the text
    // brings members back.
    ShowMemberList(member_rules::FilterByAlias(members_, text));
}

void GroupMemberListForm::OnAddMemberButtonClicked()
{
    // Hands over all loaded members, including those the search text hides at the moment.
    QVector<VLGroupMember> user_list;
    for (const VLGroupMemberEntry& entry : qAsConst(members_)) {
        user_list.append(entry.member);
    }
    emit ShowSelectInviteMemberForm(user_list);
}

void GroupMemberListForm::OnConfirmSelectInviteMemberList(QVector<int> invite_member_id_list)
{
    // This reply carries no ticket. Its handler counts statuses, and a refresh goes through
    // LoadMemberList, which issues its own.
    QNetworkReply* reply =
        NetworkManager::instance()->InviteGroupMemberList(favo_group_detail_.id, invite_member_id_list);
    if (reply) {
        connect(reply, &QNetworkReply::finished, this,
                &GroupMemberListForm::OnInviteGroupMemberListRequestFinished);
    }
}

void GroupMemberListForm::OnInviteGroupMemberListRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    if (!reply) {
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        MessageBoxForm::ShowToast(QStringLiteral("添加失败，请检查网络并重试"));
        return;
    }
    // One "active" among the answers is enough for a reload: with two invited and one of them
    // active, the list is loaded again and the toast says "已添加". With none active the member list
    // has not grown, so it stays as it is.
    int active = 0;
    for (const QJsonValue& value : QJsonDocument::fromJson(reply->readAll()).array()) {
        if (value.toObject().value(QLatin1String("status")).toString() == QLatin1String("active")) {
            ++active;
        }
    }
    if (active > 0) {
        LoadMemberList();
        MessageBoxForm::ShowToast(QStringLiteral("已添加"));
    } else {
        MessageBoxForm::ShowToast(QStringLiteral("邀请已发出，请等待圈主或被邀请人同意"));
    }
}

void GroupMemberListForm::OnCloseFormButtonClicked()
{
    ClearSearchText();
    emit CancelMemberManagement();
    ClearMembers();
    // A load may still be running when the card closes; its late reply must not fill the list that
    // was just cleared.
    member_list_request_.Forget();
    ClearSearchText();
    hint_label_->hide();
    add_button_->show();
}

void GroupMemberListForm::paintEvent(QPaintEvent*)
{
    // A QWidget subclass does not draw its style sheet background by itself, so the white card
    // with its round corners has to be painted here.
    PaintStyledBackground(this);
}
