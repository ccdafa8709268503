#pragma once

#include "model/VLFavoGroupDetail.h"

#include <QVector>
#include <QWidget>

class GroupMemberListForm;
class SelectInviteMemberForm;

// The members page of the current circle, opened in the main window's
// overlay: a dark veil with the member list card in its centre, and over it,
// on a clear layer, the invitation picker while the user picks people.
class MemberManagementForm : public QWidget {
    Q_OBJECT

public:
    explicit MemberManagementForm(QWidget* parent = nullptr);
    ~MemberManagementForm() override;

    void SetFavoGroupDetail(const VLFavoGroupDetail& detail);

    GroupMemberListForm* member_list_form() const { return member_list_form_; }
    SelectInviteMemberForm* select_invite_member_form() const { return select_invite_member_form_; }
    QWidget* add_member_container() const { return add_member_container_; }

public slots:
    void OnShowSelectInviteMemberForm(QVector<VLGroupMember> member_list);
    void OnHideSelectInviteMemberForm();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    GroupMemberListForm* member_list_form_ = nullptr;
    QWidget* member_list_container_ = nullptr;
    SelectInviteMemberForm* select_invite_member_form_ = nullptr;
    QWidget* add_member_container_ = nullptr;
};
