/*
 * Keeps the pages of one circle's event in a stack and decides which of them the user sees. A load
 * compares the user with the stored group's owner, sends one of two requests and hands the reply
 * either to the owner pages, which are rebuilt, or to the info page, which is replaced. A save
 * takes its own path and refills the editor in place. Both paths go through ReadEventReply and
 * share created_ and current_event_. SetCurrentGroup has to run before LoadGroupEvent, because the
 * load reads the owner and the id from the stored group.
 */
#include "GroupEventForm.h"

#include "GroupEventDetailForm.h"
#include "GroupEventInfoPage.h"
#include "GroupEventRegisteredForm.h"

#include "common/Logging.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "session/CurrentUserInfo.h"
#include "widgets/MessageBoxForm.h"

#include <QJsonDocument>
#include <QPushButton>

GroupEventForm::GroupEventForm(QWidget* parent) : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("GroupEventForm"));
    InitPages();
    // The buttons belong to the editor that InitPages creates, so this call has to come second.
    DisableEditorButtons();
}

void GroupEventForm::SetCurrentGroup(const VLFavoGroup& group)
{
    current_group_ = group;
}

// Runs again for each owner load. The connections are made anew each time, since those of the old
// pages end when the pages are deleted.
void GroupEventForm::InitPages()
{
    detail_form_ = new GroupEventDetailForm();
    // A save outlives the pages that the next load replaces.
    detail_form_->SetSaveReplyOwner(this);
    addWidget(detail_form_);
    registered_form_ = new GroupEventRegisteredForm();
    addWidget(registered_form_);

    // The page that saved, not whichever page is current when its answer comes.
    GroupEventDetailForm* editor = detail_form_;
    // The captured raw pointer cannot dangle: the editor is also the sender, and its connections
    // go with it.
    connect(editor, &GroupEventDetailForm::CreateOrUpdateEvent, this,
            [this, editor]() { RefillAfterSave(editor); });
    connect(detail_form_, &GroupEventDetailForm::CloseForm, this, [this]() {
        emit CloseGroupEventForm();
        DisableEditorButtons();
    });
    connect(registered_form_, &GroupEventRegisteredForm::CloseForm, this, [this]() {
        emit CloseGroupEventForm();
        // Puts the stack back on the editor, so the next opening does not start on the
        // registration list.
        setCurrentWidget(detail_form_);
        DisableEditorButtons();
    });
    connect(detail_form_, &GroupEventDetailForm::ChangeToRegisteredForm, this, [this]() {
        // If the list already has rows, this drops them and asks the server again, so
        // registrations made since the event was loaded show up.
        registered_form_->onUpdateRegisterInfoList();
        setCurrentWidget(registered_form_);
    });
    connect(registered_form_, &GroupEventRegisteredForm::ChangeToDetailForm, this,
            [this]() { setCurrentWidget(detail_form_); });
    setCurrentWidget(detail_form_);
}

void GroupEventForm::DisableEditorButtons()
{
    detail_form_->registrations_button()->setEnabled(false);
    detail_form_->submit_button()->setEnabled(false);
}

void GroupEventForm::LoadGroupEvent()
{
    if (GetCurrentUserInfo().id != current_group_.owner) {
        Request(Load::kInfoPage);
        return;
    }
    Request(Load::kOwnerPages);
}

void GroupEventForm::OnCreateOrUpdateEvent()
{
    RefillAfterSave(detail_form_);
}

void GroupEventForm::RefillAfterSave(GroupEventDetailForm* saved)
{
    // The saved circle's event, whichever circle is current by now; the page
    // stays locked until it is refilled, so nothing typed meanwhile is lost.
    saved->SetInputsLocked(true);
    QNetworkReply* reply = NetworkManager::instance()->GetGroupEvent(saved->group_id());
    // Turns null once the page is deleted, so the reply handler can tell without touching freed
    // memory.
    const QPointer<GroupEventDetailForm> page(saved);
    ConnectOwnedReply(reply, this, [this, reply, page]() { OnRefillRequestFinished(reply, page); });
}

void GroupEventForm::OnRefillRequestFinished(QNetworkReply* finished,
                                             const QPointer<GroupEventDetailForm>& saved)
{
    const ReplyRelease reply(finished);
    // Unlocks before any early return; otherwise a failed refill would leave the page locked.
    if (saved)
        saved->SetInputsLocked(false);
    // A replaced page lives on until the event loop handles its deleteLater, so a non-null pointer
    // alone does not prove that it is still the current editor.
    if (!saved || saved != detail_form_) {
        qCDebug(lcGroupEvent) << "refill of a replaced editor dropped";
        return;
    }
    QJsonObject event;
    if (!ReadEventReply(reply.get(), &event))
        return;
    current_event_ = VLGroupEvent(event);
    FillOwnerPages(false);
}

bool GroupEventForm::ReadEventReply(QNetworkReply* reply, QJsonObject* event)
{
    if (reply->error() != QNetworkReply::NoError) {
        MessageBoxForm::ShowToast(QStringLiteral("请检查网络状况"));
        return false;
    }
    // A body that is not a JSON object parses to an empty one: created_ becomes false, the event
    // is empty and the result is still true.
    const QJsonObject object = QJsonDocument::fromJson(reply->readAll()).object();
    created_ = object.value(QLatin1String("created")).toBool(false);
    *event = object.value(QLatin1String("event")).toObject();
    return true;
}

void GroupEventForm::Request(Load load)
{
    // Raised before the request and captured by value. With loads 1 and 2 pending the counter
    // stands at 2, so reply 1 is dropped and reply 2 is used, whichever arrives first.
    const int generation = ++load_generation_;
    NetworkManager* network = NetworkManager::instance();
    QNetworkReply* reply = load == Load::kInfoPage ? network->GetGroupEventBasicInfo(current_group_.id)
                                                   : network->GetGroupEvent(current_group_.id);
    ConnectOwnedReply(reply, this,
                      [this, reply, load, generation]() { OnLoadRequestFinished(reply, load, generation); });
}

void GroupEventForm::OnLoadRequestFinished(QNetworkReply* finished, Load load, int generation)
{
    const ReplyRelease reply(finished);
    if (generation != load_generation_) {
        qCDebug(lcGroupEvent) << "group event reply of an earlier load dropped";
        return;
    }
    QJsonObject event;
    if (!ReadEventReply(reply.get(), &event))
        return;
    if (load == Load::kInfoPage) {
        basic_info_event_ = event;
        ShowInfoPage();
        return;
    }
    current_event_ = VLGroupEvent(event);
    FillOwnerPages(true);
}

void GroupEventForm::FillOwnerPages(bool rebuild)
{
    if (rebuild) {
        // Every opening starts from a fresh editor.
        for (QWidget* page : {static_cast<QWidget*>(detail_form_), static_cast<QWidget*>(registered_form_)}) {
            // removeWidget only takes the page out of the stack; deletion is separate. Both must
            // happen before InitPages overwrites the two pointers.
            removeWidget(page);
            page->deleteLater();
        }
        InitPages();
        detail_form_->SetTitle(current_group_.name + QStringLiteral(" 圈活动"));
        detail_form_->set_group_id(current_group_.id);
        registered_form_->SetTitle(current_group_.name + QStringLiteral(" 圈活动注册人员"));
        // Without an event the new pages keep the state InitPages gave them, plus titles and group
        // id.
        if (!created_)
            return;
    }
    detail_form_->registrations_button()->show();
    detail_form_->submit_button()->setText(QStringLiteral("确定修改"));
    detail_form_->SetGroupEvent(current_event_);
    // A newly built list makes its rows from this event at once; one that already has rows
    // requests the list again.
    registered_form_->SetGroupEvent(current_event_);
}

void GroupEventForm::ShowInfoPage()
{
    if (info_page_) {
        removeWidget(info_page_);
        info_page_->deleteLater();
    }
    auto* page = new GroupEventInfoPage(created_, basic_info_event_);
    connect(page, &GroupEventInfoPage::CloseRequested, this, &GroupEventForm::CloseGroupEventForm);
    info_page_ = page;
    addWidget(info_page_);
    // Owner pages stay in the stack behind this one; a later owner load makes the editor current
    // again through InitPages.
    setCurrentWidget(info_page_);
}
