/*
 * Switches between the list of pre-posted reports and the composer, and passes the outcome on to
 * its owner. The child forms do the work and report by signals; the slots here choose the visible
 * page and forward what concerns the outside. Turning to the composer hides the list form, which
 * ends a start in progress and empties the list, and turning back shows it, which fetches the list
 * anew.
 */
#include "PrepostActivityForm.h"

#include "CreatePrepostActivityForm.h"
#include "PrepostActivityListForm.h"
#include "common/Logging.h"
#include "widgets/VeiledPage.h"

PrepostActivityForm::PrepostActivityForm(QWidget* parent) : QStackedWidget(parent)
{
    list_form_ = new PrepostActivityListForm;
    list_page_ = NewVeiledPage(QStringLiteral("prepost_activity_list_container_"), list_form_);
    create_form_ = new CreatePrepostActivityForm;
    create_page_ = NewVeiledPage(QStringLiteral("create_prepost_activity_container_"), create_form_);
    addWidget(list_page_);
    addWidget(create_page_);
    setCurrentWidget(list_page_);

    connect(list_form_, &PrepostActivityListForm::CloseForm, this, &PrepostActivityForm::OnCloseForm);
    connect(list_form_, &PrepostActivityListForm::BeginPrepostedReport, this,
            &PrepostActivityForm::OnBeginPrepostedReport);
    connect(list_form_, &PrepostActivityListForm::CreatePrepost, this, &PrepostActivityForm::OnCreatePrepost);
    connect(create_form_, &CreatePrepostActivityForm::ReturnForm, this, &PrepostActivityForm::OnReturnButton);
    connect(create_form_, &CreatePrepostActivityForm::CancelPrepostReport, this,
            &PrepostActivityForm::OnCloseForm);
    connect(create_form_, &CreatePrepostActivityForm::ConfirmPrepost, this,
            &PrepostActivityForm::OnConfirmPrepost);
}

void PrepostActivityForm::SetCurrentGroup(const VLFavoGroup& group)
{
    list_form_->SetCurrentGroup(group);
    // Both need the group: the list for its request, the composer for posting and for choosing
    // members.
    create_form_->SetCurrentGroup(group);
}

// Shared by the list's close button and the composer's cancel. The list page is put in front
// first, so the overlay opens on it next time.
void PrepostActivityForm::OnCloseForm()
{
    qCDebug(lcReport) << "OnCloseForm";
    setCurrentWidget(list_page_);
    emit ClosePrepostActivityForm();
}

void PrepostActivityForm::OnCreatePrepost()
{
    qCDebug(lcReport) << "OnCreatePrepost";
    setCurrentWidget(create_page_);
}

void PrepostActivityForm::OnReturnButton()
{
    qCDebug(lcReport) << "OnReturnButton";
    setCurrentWidget(list_page_);
}

void PrepostActivityForm::OnConfirmPrepost()
{
    qCDebug(lcReport) << "OnPrepost";
    // No entry is added by hand: showing the list page makes the list form request its entries
    // again, the new report among them if the server already lists it.
    setCurrentWidget(list_page_);
}

void PrepostActivityForm::OnBeginPrepostedReport(VLReport report, VLFavoGroup group)
{
    qCDebug(lcReport) << "PrepostActivityForm::OnBeginPrepostedReport";
    emit BeginPrepostedReport(report, group);
}
