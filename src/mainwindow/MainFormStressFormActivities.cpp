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

QWidget* MainFormStressForm::BuildActivityPage()
{
    post_activity_form_ = new PostActivityForm;
    connect(post_activity_form_, &PostActivityForm::CancelPostActivity, this,
            &MainFormStressForm::OnCancelPostActivity);
    connect(post_activity_form_, &PostActivityForm::PostActivitySuccess, this,
            &MainFormStressForm::OnPostActivityEnd);
    return NewComposerPage(post_activity_form_);
}

QWidget* MainFormStressForm::BuildMemberPickerPage()
{
    select_at_member_form_ = new SelectAtMemberForm;
    connect(select_at_member_form_, &SelectAtMemberForm::CancelSelectAtMember, this,
            &MainFormStressForm::OnSelectAtMemberFinished);
    return NewVeiledPage(QStringLiteral("select_at_member_widget_"), select_at_member_form_);
}

// A post's answer may come while a page lies over the composer's (the
// member picker, the picked images): it closes the composer with them.
void MainFormStressForm::OnPostActivityEnd()
{
    ClosePageAndThoseOverIt(pages_[size_t(Page::kActivity)]);
    emit SignalForwarder::instance()->RefreshGroupContentDisplay();
}

void MainFormStressForm::OnPostImageActivitySucceed()
{
    ClosePageAndThoseOverIt(pages_[size_t(Page::kActivity)]);
}

void MainFormStressForm::OnCancelPostActivity()
{
    ClosePageAndThoseOverIt(pages_[size_t(Page::kActivity)]);
}
