// The overlay's circle pages: sharing a circle and managing its members.
#include "circles/GroupMemberListForm.h"
#include "circles/GroupShareForm.h"
#include "circles/MemberManagementForm.h"
#include "mainwindow/MainFormStressForm.h"
#include "widgets/VeiledPage.h"

QWidget* MainFormStressForm::BuildGroupSharePage()
{
    group_share_form_ = new GroupShareForm;
    return NewVeiledPage(QStringLiteral("group_share_widget_"), group_share_form_);
}

QWidget* MainFormStressForm::BuildMemberManagementPage()
{
    member_management_form_ = new MemberManagementForm;
    connect(member_management_form_->member_list_form(), &GroupMemberListForm::CancelMemberManagement, this,
            &MainFormStressForm::OnCancelMemberManagement);
    return member_management_form_;
}
