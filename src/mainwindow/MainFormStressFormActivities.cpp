// The overlay's activity pages: the composer and the member picker.
#include "activities/PostActivityForm.h"
#include "activities/SelectAtMemberForm.h"
#include "common/SignalForwarder.h"
#include "mainwindow/MainFormStressForm.h"
#include "widgets/VeiledPage.h"

void MainFormStressForm::BuildActivityPages()
{
    post_activity_form_ = new PostActivityForm;
    post_activity_page_ = NewVeiledPage(QStringLiteral("post_activity_widget_"), post_activity_form_);
    connect(post_activity_form_, &PostActivityForm::CancelPostActivity, this,
            &MainFormStressForm::OnCancelPostActivity);
    connect(post_activity_form_, &PostActivityForm::PostActivitySuccess, this,
            &MainFormStressForm::OnPostActivityEnd);
    AddMentionTaker(post_activity_page_, post_activity_form_);
    addWidget(post_activity_page_);

    select_at_member_form_ = new SelectAtMemberForm;
    select_at_member_page_ =
        NewVeiledPage(QStringLiteral("select_at_member_widget_"), select_at_member_form_);
    connect(select_at_member_form_, &SelectAtMemberForm::CancelSelectAtMember, this,
            &MainFormStressForm::OnSelectAtMemberFinished);
    connect(SignalForwarder::instance(), &SignalForwarder::SelectAtMember, this,
            &MainFormStressForm::OnSelectAtMember);
    addWidget(select_at_member_page_);
}
