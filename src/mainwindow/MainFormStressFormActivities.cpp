// The overlay's activity pages: the composer and the member picker.
#include "activities/PostActivityForm.h"
#include "activities/SelectAtMemberForm.h"
#include "common/SignalForwarder.h"
#include "mainwindow/MainFormStressForm.h"
#include "widgets/VeiledPage.h"
#include "widgets/WidgetUtilities.h"
#include "widgets/list/ListForm.h"

#include <QVBoxLayout>

namespace {

// The composer grows with its attachments (nine files make it taller than a
// maximised window), so its page scrolls: a veiled scroll area whose scrolled
// container holds the composer in its middle.
ListForm* NewComposerPage(QWidget* composer)
{
    auto* page = new ListForm;
    page->setObjectName(QStringLiteral("post_activity_scroll_area_"));
    page->setStyleSheet(QStringLiteral("#post_activity_scroll_area_{background-color:rgba(0, 0, 0, 0.50);}"));
    page->setFrameShape(QFrame::NoFrame);
    QWidget* container = page->list_form_widget_;
    container->setObjectName(QStringLiteral("post_activity_widget_"));
    container->setStyleSheet(QStringLiteral("#post_activity_widget_{background:transparent;}"));
    // Before the list's trailing stretch, taking the room it leaves.
    page->list_form_layout_->insertWidget(0, composer, 1, Qt::AlignCenter);
    SetSuspendedScrollBar(page);
    return page;
}

}  // namespace

void MainFormStressForm::BuildActivityPages()
{
    post_activity_form_ = new PostActivityForm;
    post_activity_page_ = NewComposerPage(post_activity_form_);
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
