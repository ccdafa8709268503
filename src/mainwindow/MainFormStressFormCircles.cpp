// The overlay's circle pages: sharing a circle and managing its members.
#include "circles/GroupMemberListForm.h"
#include "circles/GroupShareForm.h"
#include "circles/MemberManagementForm.h"
#include "common/SignalForwarder.h"
#include "mainwindow/MainFormStressForm.h"
#include "widgets/VeiledPage.h"

void MainFormStressForm::BuildCirclePages()
{
    group_share_form_ = new GroupShareForm;
    group_share_page_ = NewVeiledPage(QStringLiteral("group_share_widget_"), group_share_form_);
    SignalForwarder* hub = SignalForwarder::instance();
    connect(hub, &SignalForwarder::ShowGroupShareForm, this, &MainFormStressForm::OnShowGroupShareForm);
    connect(hub, &SignalForwarder::HideGroupShareForm, this, &MainFormStressForm::OnHideGroupShareForm);
    addWidget(group_share_page_);

    member_management_form_ = new MemberManagementForm;
    member_management_page_ = member_management_form_;
    connect(member_management_form_->member_list_form(), &GroupMemberListForm::CancelMemberManagement, this,
            &MainFormStressForm::OnCancelMemberManagement);
    addWidget(member_management_page_);
}

void MainFormStressForm::PassCircleDetail(const VLFavoGroupDetail& detail)
{
    group_share_form_->SetFavoGroupDetail(detail);
    member_management_form_->SetFavoGroupDetail(detail);
}
