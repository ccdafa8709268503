/*
 * Serves one request at a time for members to mention. ShowSelectAtMemberWidget notes who asks and
 * what is selected and requests the list, OnGetActivityAtList fills the rows, and confirming or
 * closing ends the opening through Close. at_members_ keeps the full records beside the base
 * form's members_, so that selected ids can be turned back into records. Each request has its own
 * ticket, and a reply that does not match the current one changes nothing.
 */
#include "activities/SelectAtMemberForm.h"

#include "activities/AtMemberItemWidget.h"
#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "session/CurrentUserInfo.h"
#include "widgets/list/ListForm.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>

namespace {

// A free function, because the base constructor needs the result before this class has any
// members.
MemberPickerForm::Looks AtMemberLooks()
{
    MemberPickerForm::Looks looks;
    looks.object_name = QStringLiteral("SelectAtMemberForm");
    looks.size = QSize(786, 581);
    looks.margins = QMargins(104, 38, 60, 49);
    looks.select_all_log = QStringLiteral("at all member push button was clicked");
    return looks;
}

}  // namespace

SelectAtMemberForm::SelectAtMemberForm(QWidget* parent) : MemberPickerForm(AtMemberLooks(), parent) {}

SelectAtMemberForm::~SelectAtMemberForm() = default;

void SelectAtMemberForm::ShowSelectAtMemberWidget(QWidget* widget, int group_id,
                                                  QVector<int> at_member_id_list, bool at_all)
{
    asking_widget_ = widget;
    at_all_ = at_all;
    group_id_ = group_id;
    qCDebug(lcActivities) << "SelectAtMemberForm::ShowSelectAtMemberWidget" << at_member_id_list;
    // Filled before the list arrives, so a confirmation without records can hand these ids back.
    // The set also drops duplicates, which the count in the confirm slot relies on.
    selected_ids_ = QSet<int>(at_member_id_list.cbegin(), at_member_id_list.cend());
    if (QNetworkReply* reply = NetworkManager::instance()->GetActivityAtList(group_id)) {
        SetRequestTicket(reply, at_list_request_.Issue());
        ConnectOwnedReply(reply, this, &SelectAtMemberForm::OnGetActivityAtList);
    }
}

void SelectAtMemberForm::OnGetActivityAtList()
{
    const ReplyRelease reply = TakeReply(sender());
    if (!reply || !at_list_request_.Answers(RequestTicketOf(reply.get())))
        return;
    // Cleared before the error check, so a failed request leaves an empty list and not the members
    // of an earlier one.
    member_list()->Clear();
    members_.clear();
    at_members_.clear();
    if (reply->error() != QNetworkReply::NoError)
        return;
    const int user_id = GetCurrentUserInfo().id;
    for (const QJsonValue& value : QJsonDocument::fromJson(reply->readAll()).array()) {
        const VLAtMemberInfo member(value.toObject());
        // Leaving the user out also keeps them out of the count that decides whether everybody is
        // selected.
        if (member.member == user_id)
            continue;
        at_members_.append(member);
        members_.append(AtMemberItemWidget::PersonOf(member));
    }
    ShowMemberList(members_);
}

void SelectAtMemberForm::AdjustSelectedIds(const QSet<int>& all_ids)
{
    // Opened with everybody mentioned: the first list selects all.
    if (at_all_) {
        selected_ids_ = all_ids;
        // Works once per opening: later calls leave the user's own changes to the selection alone.
        at_all_ = false;
    }
}

// Looks the record up by id for the row; without a match it builds one from the id, nickname and
// portrait of the group member.
MemberPickerItemWidget* SelectAtMemberForm::NewMemberRow(const VLGroupMember& member)
{
    for (const VLAtMemberInfo& info : qAsConst(at_members_)) {
        if (info.member == member.id)
            return new AtMemberItemWidget(info);
    }
    VLAtMemberInfo info;
    info.member = member.id;
    info.alias = member.nickname;
    info.portrait_qc = member.portrait_qc;
    return new AtMemberItemWidget(info);
}

// Walks the records and not the id set, so the result keeps the server's order and ids without a
// record drop out.
QList<VLAtMemberInfo> SelectAtMemberForm::GetSelectedAtMemberInfoList() const
{
    QList<VLAtMemberInfo> chosen;
    for (const VLAtMemberInfo& member : at_members_) {
        if (selected_ids_.contains(member.member))
            chosen.append(member);
    }
    return chosen;
}

void SelectAtMemberForm::OnConfirmSelectMemberButtonClicked()
{
    ClearSearchText();
    const QList<VLAtMemberInfo> infos = GetSelectedAtMemberInfoList();
    // Without member records (a failed or empty list) the ids handed in stay
    // as they were, and nobody becomes everybody.
    const QList<int> ids = selected_ids_.values();
    // With five records, five selected ids mean everybody and four do not.
    const bool at_all = !at_members_.isEmpty() && selected_ids_.size() == at_members_.size();
    QWidget* asking = asking_widget_;
    // Close clears the records and the asking widget, so the answer is gathered before it.
    // Emitting afterwards lets a listener open the picker again without its new request being
    // wiped.
    Close();
    emit SignalForwarder::instance()->ConfirmSelectAtMemberIdList(asking, infos, ids, at_all);
}

void SelectAtMemberForm::OnCloseFormButtonClicked()
{
    ClearSearchText();
    Close();
    emit CancelSelectAtMember();
}

void SelectAtMemberForm::Close()
{
    // A member list still on its way belongs to this opening only.
    at_list_request_.Forget();
    at_members_.clear();
    at_all_ = false;
    asking_widget_ = nullptr;
    ResetForm();
}
