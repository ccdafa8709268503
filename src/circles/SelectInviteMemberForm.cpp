/*
 * Fills the member picker with people to invite and hands back the ids that were selected. The
 * circle's details and present members must be set before the form is shown, because showEvent
 * chooses the source by the organisation id and the reply is filtered against present_ids_. Both
 * sources end in TakeCandidates, which turns the entries into one member type, and ShowCandidates,
 * which filters and shows them. Confirming and cancelling both finish in Close.
 */
#include "circles/SelectInviteMemberForm.h"

#include "model/VLOrgMember.h"
#include "model/circles/MemberRules.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "widgets/SearchBar.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QNetworkReply>

#include <functional>

namespace {

MemberPickerForm::Looks InviteLooks()
{
    MemberPickerForm::Looks looks;
    looks.object_name = QStringLiteral("SelectInviteMemberForm");
    looks.size = QSize(580, 680);
    looks.margins = QMargins(104, 38, 60, 24);
    looks.fixed_bars = false;
    looks.text_close_button = true;
    looks.select_all_log = QStringLiteral("OnSelectAllButtonClicked");
    return looks;
}

}  // namespace

SelectInviteMemberForm::SelectInviteMemberForm(QWidget* parent) : MemberPickerForm(InviteLooks(), parent) {}

SelectInviteMemberForm::~SelectInviteMemberForm() = default;

void SelectInviteMemberForm::SetFavoGroupDetail(const VLFavoGroupDetail& detail)
{
    favo_group_detail_ = detail;
}

// Replaces the earlier set, so a second call does not add to the first.
void SelectInviteMemberForm::SetGroupMemberList(const QVector<VLGroupMember>& member_list)
{
    present_ids_.clear();
    for (const VLGroupMember& member : member_list) {
        present_ids_.insert(member.id);
    }
}

MemberPickerItemWidget* SelectInviteMemberForm::NewMemberRow(const VLGroupMember& member)
{
    return new InviteMemberItemWidget(member);
}

// Asks for the candidates anew on each show event; the fresh ticket outdates a reply still under
// way. An organisation id of 0 means the circle has none, and the friends are asked for instead.
void SelectInviteMemberForm::showEvent(QShowEvent* event)
{
    MemberPickerForm::showEvent(event);
    NetworkManager* network = NetworkManager::instance();
    if (favo_group_detail_.organization.id != 0) {
        GetOrgMemberList();
        return;
    }
    if (QNetworkReply* reply = network->GetMyFriendList()) {
        SetRequestTicket(reply, candidate_request_.Issue());
        connect(reply, &QNetworkReply::finished, this, &SelectInviteMemberForm::OnGetMyFriendList);
    }
}

void SelectInviteMemberForm::GetOrgMemberList()
{
    if (QNetworkReply* reply =
            NetworkManager::instance()->GetOrgMemberList(favo_group_detail_.organization.id)) {
        SetRequestTicket(reply, candidate_request_.Issue());
        connect(reply, &QNetworkReply::finished, this,
                &SelectInviteMemberForm::OnGetOrgMemberListRequestFinished);
    }
}

void SelectInviteMemberForm::OnGetOrgMemberListRequestFinished()
{
    TakeCandidates(sender(),
                   [](const QJsonObject& entry) { return member_rules::FromOrgMember(VLOrgMember(entry)); });
}

void SelectInviteMemberForm::OnGetMyFriendList()
{
    TakeCandidates(sender(), &member_rules::FromFriend);
}

// A missing, outdated or failed reply leaves the list as it was. A body that is not a JSON array
// counts as an empty one, so an empty list is shown.
void SelectInviteMemberForm::TakeCandidates(QObject* sender,
                                            const std::function<VLGroupMember(const QJsonObject&)>& person)
{
    const ReplyRelease reply = TakeReply(sender);
    if (!reply || !candidate_request_.Answers(RequestTicketOf(reply.get())) ||
        reply->error() != QNetworkReply::NoError) {
        return;
    }
    QVector<VLGroupMember> people;
    for (const QJsonValue& value : QJsonDocument::fromJson(reply->readAll()).array()) {
        people.append(person(value.toObject()));
    }
    ShowCandidates(people);
}

void SelectInviteMemberForm::ShowCandidates(const QVector<VLGroupMember>& people)
{
    // members_ keeps everyone who can be invited; the name filter below only narrows what is
    // shown.
    members_ = member_rules::InvitableMembers(people, present_ids_);
    // A filter typed while the list was on its way applies at once.
    ShowMemberList(member_rules::FilterByName(members_, search_bar()->line_edit()->text()));
}

void SelectInviteMemberForm::OnConfirmSelectMemberButtonClicked()
{
    ClearSearchText();
    // Copied before Close() resets the form. With nobody selected, the panel just closes.
    const QVector<int> ids(selected_ids_.cbegin(), selected_ids_.cend());
    emit HideSelectInviteMemberForm();
    if (!ids.isEmpty()) {
        emit ConfirmSelectInviteMemberList(ids);
    }
    Close();
}

void SelectInviteMemberForm::OnCloseFormButtonClicked()
{
    ClearSearchText();
    emit HideSelectInviteMemberForm();
    Close();
}

void SelectInviteMemberForm::Close()
{
    // A candidate reply still on its way belongs to this opening only.
    candidate_request_.Forget();
    // The next opening needs SetGroupMemberList again, or people already in the circle would be
    // offered.
    present_ids_.clear();
    ResetForm();
}
