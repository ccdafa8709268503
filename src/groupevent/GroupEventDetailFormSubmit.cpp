// The event editor's submit button: the page is read into a draft, checked
// in order, the first faulty input is marked red, and the event is posted for
// the page's circle.
#include "EditorRowList.h"
#include "GroupEventDetailForm.h"
#include "GroupEventStyles.h"
#include "LineEditWithId.h"
#include "NoWheelInputs.h"

#include "common/Logging.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "widgets/MessageBoxForm.h"

#include <QButtonGroup>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>

#include <memory>

namespace {

const QString kTimeEditLook = kEventNormalFieldStyle + kEventTimeEditStyle;

// Runs `restore` once, at the first emission of the sender's signal.
template <typename Sender, typename Signal, typename Restore>
void OnNextChange(Sender* sender, Signal signal, QObject* context, Restore restore)
{
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(sender, signal, context, [connection, restore]() {
        QObject::disconnect(*connection);
        restore();
    });
}

QVector<GroupEventDraftItem> ReadItems(const EditorRowList* rows)
{
    QVector<GroupEventDraftItem> items;
    for (int row = 0; row < rows->size(); ++row)
        items.append({rows->edit(row)->id(), rows->edit(row)->text()});
    return items;
}

}  // namespace

GroupEventDraft GroupEventDetailForm::ReadDraft() const
{
    GroupEventDraft draft;
    draft.name = name_edit_->text();
    draft.description = description_edit_->toPlainText();
    draft.name_abbr_en = abbr_edit_->text();
    draft.abbr_accepted = abbr_accepted_;
    draft.begin_at = begin_time_edit_->dateTime();
    draft.end_at = end_time_edit_->dateTime();
    draft.is_charged = fee_group_->checkedId() == 1;
    draft.has_early_discount = early_bird_group_->checkedId() == 1;
    draft.discount_before = discount_before_edit_->dateTime();
    for (int row = 0; row < identity_rows_->size(); ++row) {
        draft.identities.append({identity_rows_->edit(row, 0)->id(), identity_rows_->edit(row, 0)->text(),
                                 identity_rows_->edit(row, 1)->text(), identity_rows_->edit(row, 2)->text()});
    }
    draft.invoice_contents = ReadItems(invoice_rows_);
    draft.other_infos = ReadItems(other_info_rows_);
    return draft;
}

void GroupEventDetailForm::OnSubmit()
{
    // A saved event closed without a change is not posted again.
    if (!modified_ && !registrations_button_->isHidden()) {
        emit CloseForm();
        return;
    }
    const GroupEventSubmission submission = BuildGroupEventSubmission(ReadDraft());
    if (submission.fault != GroupEventFault::kNone) {
        ShowFault(submission);
        return;
    }
    qCDebug(lcGroupEvent).noquote() << "group event post"
                                    << QJsonDocument(submission.event).toJson(QJsonDocument::Compact);
    QNetworkReply* reply = NetworkManager::instance()->CreateOrUpdateGroupEvent(submission.event, group_id_);
    // A reload may replace this page before the answer comes; the owner is
    // told the outcome all the same.
    QObject* owner = save_reply_owner_ ? save_reply_owner_.data() : this;
    const QPointer<GroupEventDetailForm> page(this);
    ConnectOwnedReply(reply, owner,
                      [reply, page]() { OnCreateOrUpdateGroupEventRequestFinished(reply, page); });
    SetInputsLocked(true);
}

void GroupEventDetailForm::ShowFault(const GroupEventSubmission& submission)
{
    switch (submission.fault) {
        case GroupEventFault::kNone:
            return;
        case GroupEventFault::kName:
            MarkLineEditFaulty(name_edit_);
            return;
        case GroupEventFault::kAbbr:
            // The abbreviation's own check sets its look again at the next change.
            abbr_edit_->setStyleSheet(kEventFieldStyle + kEventTextStyle + kEventErrorBorderStyle);
            return;
        case GroupEventFault::kTimes:
            MarkTimesFaulty();
            return;
        case GroupEventFault::kIdentityName:
            MarkLineEditFaulty(identity_rows_->edit(submission.row, 0));
            return;
        case GroupEventFault::kIdentityPrice:
            MarkLineEditFaulty(identity_rows_->edit(submission.row, 1));
            return;
        case GroupEventFault::kIdentityDiscountPrice:
            MarkLineEditFaulty(identity_rows_->edit(submission.row, 2));
            return;
        case GroupEventFault::kInvoiceContent:
            MarkLineEditFaulty(invoice_rows_->edit(submission.row));
            return;
        case GroupEventFault::kOtherInfo:
            MarkLineEditFaulty(other_info_rows_->edit(submission.row));
            return;
    }
}

void GroupEventDetailForm::MarkLineEditFaulty(QLineEdit* edit)
{
    edit->setStyleSheet(kEventFieldStyle + kEventTextStyle + kEventErrorBorderStyle);
    OnNextChange(edit, &QLineEdit::textChanged, edit,
                 [edit]() { edit->setStyleSheet(kEventFieldStyle + kEventTextStyle); });
}

void GroupEventDetailForm::MarkTimesFaulty()
{
    for (NoWheelDateTimeEdit* edit : {begin_time_edit_, end_time_edit_})
        edit->setStyleSheet(kEventFieldStyle + kEventTextStyle + kEventTimeEditStyle +
                            kEventErrorBorderStyle);
    // A change of either time restores both, once.
    auto restored = std::make_shared<bool>(false);
    for (NoWheelDateTimeEdit* edit : {begin_time_edit_, end_time_edit_}) {
        OnNextChange(edit, &QDateTimeEdit::dateTimeChanged, this, [this, restored]() {
            if (*restored)
                return;
            *restored = true;
            begin_time_edit_->setStyleSheet(kTimeEditLook);
            end_time_edit_->setStyleSheet(kTimeEditLook);
        });
    }
}

void GroupEventDetailForm::OnCreateOrUpdateGroupEventRequestFinished(
    QNetworkReply* finished, const QPointer<GroupEventDetailForm>& page)
{
    const ReplyRelease reply(finished);
    // The container locks the page again for its refill, in the same turn.
    if (page)
        page->SetInputsLocked(false);
    if (reply->error() != QNetworkReply::NoError) {
        qCWarning(lcGroupEvent).noquote() << "group event post failed" << reply->readAll();
        MessageBoxForm::ShowToast(QStringLiteral("保存失败"));
        return;
    }
    qCDebug(lcGroupEvent) << "group event post ok";
    // A page replaced meanwhile was loaded afresh: only the page that saved is refilled.
    if (page) {
        emit page->CreateOrUpdateEvent();
    }
    MessageBoxForm::ShowToast(QStringLiteral("保存成功"));
}
