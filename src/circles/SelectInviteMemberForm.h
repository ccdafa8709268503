#pragma once

#include "model/VLFavoGroupDetail.h"
#include "network/RequestTicket.h"
#include "widgets/memberpicker/MemberPickerForm.h"
#include "widgets/memberpicker/MemberPickerItemWidget.h"

#include <QJsonObject>
#include <QSet>
#include <QVector>

#include <functional>

// One person offered for an invitation.
class InviteMemberItemWidget : public MemberPickerItemWidget {
    Q_OBJECT

public:
    explicit InviteMemberItemWidget(const VLGroupMember& member, QWidget* parent = nullptr)
        : MemberPickerItemWidget(member, parent)
    {
    }
};

// The panel in which a member of a circle picks people to invite into it:
// the members of the circle's organisation, or the user's friends for a
// circle of no organisation, without those already in the circle. It only
// returns the chosen user ids; the member list sends the invitation.
class SelectInviteMemberForm : public MemberPickerForm {
    Q_OBJECT

public:
    explicit SelectInviteMemberForm(QWidget* parent = nullptr);
    ~SelectInviteMemberForm() override;

    void SetFavoGroupDetail(const VLFavoGroupDetail& detail);
    // The circle's present members, who are not offered.
    void SetGroupMemberList(const QVector<VLGroupMember>& member_list);

signals:
    void HideSelectInviteMemberForm();
    // The chosen user ids, never empty.
    void ConfirmSelectInviteMemberList(QVector<int> invite_member_id_list);

public slots:
    void OnCloseFormButtonClicked() override;
    void OnConfirmSelectMemberButtonClicked() override;
    void OnGetOrgMemberListRequestFinished();
    void OnGetMyFriendList();

protected:
    void showEvent(QShowEvent* event) override;
    MemberPickerItemWidget* NewMemberRow(const VLGroupMember& member) override;

private:
    void GetOrgMemberList();
    // The people of a candidate reply, made by `person` from each entry.
    void TakeCandidates(QObject* sender, const std::function<VLGroupMember(const QJsonObject&)>& person);
    void ShowCandidates(const QVector<VLGroupMember>& people);
    void Close();

    VLFavoGroupDetail favo_group_detail_;
    QSet<int> present_ids_;
    // The candidates of the newest opening only.
    LatestRequest candidate_request_;
};
