/*
 * Builds and runs a form that edits an organisation's icon, name, introduction and URL name. Each
 * showing calls Fill, which starts a new numbered filling and takes its texts as the baseline for
 * detecting changes. Pressing save creates a run that remembers this number, and its one or two
 * requests carry the run's id, so a reply finds its run even after the form was filled again. Each
 * successful reply updates the run's record, announces it and ends one step. The last step either
 * settles the form or, for an older filling, merges what was saved into the one now shown.
 */
#include "organization/CheckOrgInfoForm.h"

#include "common/AliveGuard.h"
#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "common/constants/UiTexts.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "network/RequestTicket.h"
#include "organization/OrgFormLooks.h"
#include "organization/OrgPortraitUpload.h"
#include "organization/OrgUrlNameField.h"
#include "session/CurrentUserInfo.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/StyledBackground.h"
#include "widgets/image/ImageLoader.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkReply>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

using org_form::FontSheet;

namespace {

constexpr int kFieldMinimumWidth = 320;
constexpr int kFieldMaximumWidth = 464;

QHBoxLayout* NewRowLayout(QWidget* row)
{
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// stretch 1, caption, 24 pixels, the field with stretch 2, stretch 1
QHBoxLayout* NewFieldLine(QWidget* caption, QWidget* field)
{
    // The line has no parent yet; it gets one when the caller adds it to a row's layout.
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    line->addStretch(1);
    line->addWidget(caption);
    line->addSpacing(24);
    line->addWidget(field, 2);
    line->addStretch(1);
    return line;
}

void SetFieldWidth(QWidget* field, int height)
{
    field->setMinimumWidth(kFieldMinimumWidth);
    field->setMaximumWidth(kFieldMaximumWidth);
    field->setFixedHeight(height);
}

}  // namespace

CheckOrgInfoForm::CheckOrgInfoForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CreateGroupForm"));
    // The selector names this object, so the grey background is not handed down to the child
    // widgets.
    setStyleSheet(QStringLiteral("#CreateGroupForm{background:#F5F5F5;}"));

    auto* title_widget = new QWidget(this);
    auto* title_mark = new QLabel(title_widget);
    title_mark->setFixedSize(4, 16);
    title_mark->setStyleSheet(QStringLiteral("background:#216AE9"));
    title_label_ = new QLabel(kTextEditOrgInfo, title_widget);
    title_label_->setObjectName(QStringLiteral("title_label_"));
    title_label_->setFixedHeight(26);
    title_label_->setStyleSheet(FontSheet(QStringLiteral(";font-size: 20px;color: #333333;")));
    QHBoxLayout* title_layout = NewRowLayout(title_widget);
    title_layout->addStretch(1);
    title_layout->addWidget(title_mark);
    title_layout->addSpacing(8);
    title_layout->addWidget(title_label_);
    // A stretch of 10 here against 1 before the mark keeps the title near the left edge.
    title_layout->addStretch(10);

    auto* separator_row = new QWidget(this);
    auto* separator = new QWidget(separator_row);
    separator->setFixedHeight(1);
    separator->setStyleSheet(QStringLiteral("background: #D8D8D8;"));
    QHBoxLayout* separator_layout = NewRowLayout(separator_row);
    separator_layout->setContentsMargins(56, 0, 56, 0);
    separator_layout->addWidget(separator);

    auto* icon_row = new QWidget(this);
    auto* icon_box = new QWidget(icon_row);
    SetFieldWidth(icon_box, 96);
    QHBoxLayout* icon_layout = org_form::FillIconBox(icon_box, &icon_label_, &upload_icon_button_);
    icon_layout->insertStretch(0, 3);
    icon_layout->addStretch(1);
    NewRowLayout(icon_row)->addLayout(
        NewFieldLine(org_form::NewCaptionLabel(kTextOrgIconCaption, icon_row), icon_box));

    auto* name_row = new QWidget(this);
    name_line_edit_ = org_form::NewLineEdit(15, QStringLiteral("不超过15个字"), name_row);
    name_line_edit_->setObjectName(QStringLiteral("name_line_edit_"));
    SetFieldWidth(name_line_edit_, 64);
    NewRowLayout(name_row)->addLayout(
        NewFieldLine(org_form::NewCaptionLabel(kTextOrgNameCaption, name_row), name_line_edit_));

    auto* name_abbr_row = new QWidget(this);
    name_abbr_text_edit_ = new QTextEdit(name_abbr_row);
    name_abbr_text_edit_->setObjectName(QStringLiteral("name_abbr_text_edit_"));
    SetFieldWidth(name_abbr_text_edit_, 88);
    // Pasted formatting is dropped, which fits the rest of the form: it reads and compares this
    // field as plain text only.
    name_abbr_text_edit_->setAcceptRichText(false);
    name_abbr_text_edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    name_abbr_text_edit_->setPlaceholderText(QStringLiteral("不超过50个字"));
    name_abbr_text_edit_->setAlignment(Qt::AlignLeft);
    name_abbr_text_edit_->setAttribute(Qt::WA_MacShowFocusRect, false);
    name_abbr_text_edit_->setStyleSheet(
        QStringLiteral("QTextEdit{background: #FFFFFF;border: 1px solid #CCCCCC;border-radius: 8px;") +
        FontSheet(QStringLiteral(";font-size: 16px;padding: 20px;color: #333333;}"
                                 "QTextEdit:focus{border: 1px solid #738DBA;}")));
    auto* name_abbr_caption_column = new QVBoxLayout;
    name_abbr_caption_column->setContentsMargins(0, 0, 0, 0);
    name_abbr_caption_column->setSpacing(0);
    // The 20 pixels match the editor's padding, so the caption lines up with the first line of
    // text instead of the middle of the box.
    name_abbr_caption_column->addSpacing(20);
    name_abbr_caption_column->addWidget(org_form::NewCaptionLabel(kTextOrgIntroCaption, name_abbr_row));
    name_abbr_caption_column->addStretch();
    auto* name_abbr_line = new QHBoxLayout;
    name_abbr_line->setSpacing(0);
    name_abbr_line->addStretch(1);
    name_abbr_line->addLayout(name_abbr_caption_column);
    name_abbr_line->addSpacing(24);
    name_abbr_line->addWidget(name_abbr_text_edit_, 2);
    name_abbr_line->addStretch(1);
    NewRowLayout(name_abbr_row)->addLayout(name_abbr_line);

    // The call also fills in the three member pointers, so it has to come before OrgUrlNameField
    // is created from them.
    QWidget* url_row =
        org_form::NewUrlRow(410, &name_abbr_en_line_edit_, &url_preview_label_, &url_error_label_, this);

    auto* button_row = new QWidget(this);
    save_button_ = new QPushButton(QStringLiteral("保存"), button_row);
    save_button_->setObjectName(QStringLiteral("save_button_"));
    cancel_button_ = new QPushButton(QStringLiteral("取消"), button_row);
    cancel_button_->setObjectName(QStringLiteral("cancel_button_"));
    for (QPushButton* button : {save_button_, cancel_button_}) {
        button->setMinimumWidth(205);
        button->setMaximumWidth(277);
        button->setFixedHeight(72);
        button->setCursor(Qt::PointingHandCursor);
    }
    // Nothing has been edited yet; from here on UpdateSaveButton decides.
    save_button_->setEnabled(false);
    save_button_->setStyleSheet(
        QStringLiteral("QPushButton{font-size: 18px;") +
        FontSheet(QStringLiteral(";font-weight: bold;border-radius: 8px;}"
                                 "QPushButton::disabled{color: #90B4F4;background: #216AE9;}"
                                 "QPushButton::enabled{color: #FFFFFF;background: #216AE9;}"
                                 "QPushButton::hover{background:#1556C7;}")));
    cancel_button_->setStyleSheet(
        QStringLiteral("QPushButton{background: #E5E5E5;border-radius: 8px;") +
        FontSheet(QStringLiteral(";font-weight: bold;font-size: 18px;color: #999999;}"
                                 "QPushButton::hover{background:#D9D9D9;}")));
    QHBoxLayout* button_layout = NewRowLayout(button_row);
    button_layout->addStretch(3);
    button_layout->addWidget(save_button_, 4);
    button_layout->addSpacing(24);
    button_layout->addWidget(cancel_button_, 4);
    button_layout->addStretch(3);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(40);
    layout->addWidget(title_widget);
    layout->addSpacing(8);
    layout->addWidget(separator_row);
    layout->addSpacing(52);
    layout->addWidget(icon_row);
    layout->addSpacing(32);
    layout->addWidget(name_row);
    layout->addSpacing(24);
    layout->addWidget(name_abbr_row);
    layout->addSpacing(20);
    layout->addWidget(url_row);
    layout->addSpacing(36);
    layout->addWidget(button_row);
    layout->addStretch(1);

    url_name_field_ =
        new OrgUrlNameField(name_abbr_en_line_edit_, url_preview_label_, url_error_label_, this);
    portrait_ = new OrgPortraitUpload(this);

    // What a save sends is out of reach until its answer.
    input_lock_.Add(name_line_edit_);
    input_lock_.Add(name_abbr_text_edit_);
    input_lock_.Add(name_abbr_en_line_edit_);
    input_lock_.Add(upload_icon_button_);
    // These two signals also fire when code sets the text, so Fill and TakeSavedRun run the slots
    // as well as the user's typing.
    connect(name_line_edit_, &QLineEdit::textChanged, this, &CheckOrgInfoForm::OnLineEditTextChanged);
    connect(name_abbr_text_edit_, &QTextEdit::textChanged, this, &CheckOrgInfoForm::OnTextEditTextChanged);
    // Only the user's typing is checked, not the filling of the form.
    connect(name_abbr_en_line_edit_, &QLineEdit::textEdited, this, &CheckOrgInfoForm::OnNameAbbrEnChanged);
    // The save button depends on this field's IsAcceptable, so it is worked out again whenever the
    // field reports a new state.
    connect(url_name_field_, &OrgUrlNameField::StateChanged, this, &CheckOrgInfoForm::UpdateSaveButton);
    connect(upload_icon_button_, &QPushButton::clicked, this,
            &CheckOrgInfoForm::OnSelectOrgPortraitButtonClicked);
    connect(save_button_, &QPushButton::clicked, this, &CheckOrgInfoForm::OnConfirmButtonClicked);
    connect(cancel_button_, &QPushButton::clicked, this, &CheckOrgInfoForm::OnCancelButtonClicked);
}

void CheckOrgInfoForm::Fill()
{
    // The new number detaches the form from earlier runs: CurrentRun no longer finds them, so this
    // filling can be saved while an older save is still on its way.
    ++fill_;
    // The default icon is set first and stays when the organisation has no portrait of its own.
    icon_label_->setPixmap(QPixmap(kImgOrgDefaultAvatar));
    if (!organization_.portrait_qc.isEmpty()) {
        ImageLoader::instance()->LoadRoundedImage(icon_label_, organization_.portrait_qc, 8,
                                                  icon_label_->size());
    }
    name_line_edit_->setText(organization_.name);
    name_abbr_text_edit_->setPlainText(organization_.name_abbr);
    name_abbr_en_line_edit_->setText(organization_.name_abbr_en);
    icon_changed_ = false;
    // An upload object may belong to a run that has not ended. Resetting it would take away the
    // icon which that run is waiting for or sending, so the runs are searched before it is reused.
    bool portrait_in_use = false;
    for (const auto& run : save_runs_) {
        portrait_in_use = portrait_in_use || run.second.portrait == portrait_;
    }
    if (portrait_in_use) {
        // A save still running waits for this icon or sends it: it goes on
        // with it, and this filling gets an upload of its own.
        portrait_ = new OrgPortraitUpload(this);
    } else {
        portrait_->Reset();
    }
    // An older run may have left the fields locked, and its end will not unlock them once the
    // filling number has moved on.
    SetSaving(false);
    // The baselines are read back from the widgets instead of the record, since a widget may hold
    // an altered form of what it was given; a QLineEdit, for instance, cuts text beyond its
    // maximum length. An untouched field therefore compares as equal.
    saved_name_ = name_line_edit_->text();
    saved_name_abbr_ = name_abbr_text_edit_->toPlainText();
    saved_name_abbr_en_ = name_abbr_en_line_edit_->text();
    url_name_field_->SetOwnName(saved_name_abbr_en_);
    url_name_field_->Clear();
    // This comes last because the setText calls above ran the change slots against the previous
    // baselines and may have enabled the button.
    save_button_->setEnabled(false);
}

bool CheckOrgInfoForm::TextsChanged() const
{
    // The comparison is by content, so a name changed from "A" to "AB" and back to "A" counts as
    // unchanged.
    return name_line_edit_->text() != saved_name_ ||
           name_abbr_text_edit_->toPlainText() != saved_name_abbr_ ||
           name_abbr_en_line_edit_->text() != saved_name_abbr_en_;
}

bool CheckOrgInfoForm::IsChanged() const
{
    // The icon has no such comparison: once one was picked it counts as changed until it is saved
    // or the form is filled again.
    return icon_changed_ || TextsChanged();
}

void CheckOrgInfoForm::UpdateSaveButton()
{
    // The name and the introduction are required; a save in flight is not
    // sent twice.
    save_button_->setEnabled(!CurrentRun() && IsChanged() && !name_line_edit_->text().isEmpty() &&
                             !name_abbr_text_edit_->toPlainText().isEmpty() &&
                             url_name_field_->IsAcceptable());
}

void CheckOrgInfoForm::SetSaving(bool saving)
{
    input_lock_.SetLocked(saving);
}

CheckOrgInfoForm::SaveRun* CheckOrgInfoForm::CurrentRun()
{
    // At most one run can match, because OnConfirmButtonClicked refuses a second run for the same
    // filling. The returned pointer stays valid until that run is erased, as std::map does not
    // move its elements.
    for (auto& run : save_runs_) {
        if (run.second.fill == fill_) {
            return &run.second;
        }
    }
    return nullptr;
}

void CheckOrgInfoForm::OnLineEditTextChanged(QString)
{
    UpdateSaveButton();
}

void CheckOrgInfoForm::OnTextEditTextChanged()
{
    // Example: with 47 characters, pasting 5 at position 10 makes 52 and leaves the cursor at 15.
    // The surplus is 2, so positions 13 to 15 are selected and removed, and 50 characters remain.
    const int surplus = name_abbr_text_edit_->toPlainText().size() - name_abbr_limit_;
    if (surplus > 0) {
        // What went beyond the limit is taken out just before the cursor,
        // wherever it was typed or pasted.
        QTextCursor cursor = name_abbr_text_edit_->textCursor();
        const int position = cursor.position();
        // The first call moves the anchor as well, the second only the cursor, which selects the
        // stretch between them. qMax keeps the start from going below 0 when the surplus is larger
        // than the cursor's position.
        cursor.setPosition(qMax(0, position - surplus));
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        // Removing text emits textChanged again, so this slot runs a second time from within; that
        // inner call updates the button once the text fits, which is why this one just returns.
        cursor.removeSelectedText();
        name_abbr_text_edit_->setTextCursor(cursor);
        return;
    }
    UpdateSaveButton();
}

void CheckOrgInfoForm::OnNameAbbrEnChanged(QString text)
{
    url_name_field_->Check(text);
}

void CheckOrgInfoForm::OnSelectOrgPortraitButtonClicked()
{
    if (portrait_->Choose(this, icon_label_)) {
        // The choice counts as a change at once, whatever the state of the upload; that state is
        // looked at only when the user saves.
        icon_changed_ = true;
        UpdateSaveButton();
    }
}

void CheckOrgInfoForm::OnConfirmButtonClicked()
{
    qCDebug(lcOrganization) << "CheckOrgInfoForm::OnConfirmButtonClicked";
    // The slot is public and can be called without the button, so being disabled is not enough to
    // keep a second run of this filling out.
    if (CurrentRun()) {
        return;
    }
    // What to send is settled before any request goes out, because the number of steps must be
    // known when the run is created.
    const bool send_info = TextsChanged();
    bool send_portrait = false;
    bool wait_portrait = false;
    if (icon_changed_) {
        switch (portrait_->state()) {
            case OrgPortraitUpload::State::Stored:
                send_portrait = true;
                break;
            case OrgPortraitUpload::State::Uploading:
                // The save is accepted although the icon is still uploading; its request follows
                // when the upload reports its end.
                wait_portrait = true;
                break;
            default:
                // Only an icon that reached the storage becomes the
                // organisation's. Told once the slot is done: the save goes on.
                MessageBoxForm::PostToast(QStringLiteral("头像上传失败，请重试"));
                break;
        }
    }
    // Changed texts with a stored or uploading icon make 2 steps. A failed icon with unchanged
    // texts makes 0, so no run is created and the fields stay open for another try.
    const int steps = int(send_info) + int(send_portrait || wait_portrait);
    if (steps == 0) {
        return;
    }
    // Ids count up from 1 and are not reused, so a late reply cannot be mistaken for one of a
    // newer run.
    const quint64 id = ++last_save_run_;
    SaveRun& run = save_runs_[id];
    run.fill = fill_;
    run.steps_left = steps;
    // Both start equal. "filled" stays as it is while the answers change "record", so a difference
    // in portrait_qc later shows that this run saved an icon.
    run.filled = organization_;
    run.record = organization_;
    if (send_portrait || wait_portrait) {
        run.portrait = portrait_;
    }
    save_button_->setEnabled(false);
    // The lock is set before anything is sent, so the fields still hold the sent texts when the
    // answer makes them the new baseline.
    SetSaving(true);
    if (send_portrait) {
        SendPortrait(id);
    } else if (wait_portrait) {
        // The lambda captures the id and looks the run up again instead of keeping the reference,
        // which would dangle once the run is erased. The connection is stored in the run so that
        // the first report can cut it.
        run.portrait_wait = connect(portrait_, &OrgPortraitUpload::Finished, this, [this, id](bool stored) {
            const auto run = save_runs_.find(id);
            if (run == save_runs_.end()) {
                return;
            }
            disconnect(run->second.portrait_wait);
            if (stored) {
                SendPortrait(id);
            } else {
                // Without a stored icon no portrait request is made; the step ends as failed,
                // while a text request of the same run still goes its own way.
                EndSaveStep(id, false);
            }
        });
    }
    if (send_info) {
        SendInfo(id);
    }
}

void CheckOrgInfoForm::SendPortrait(quint64 run_id)
{
    // at() throws for an unknown id; the callers pass one they have just created or found.
    const SaveRun& run = save_runs_.at(run_id);
    const QiniuUploadParameter ticket = run.portrait ? run.portrait->ticket() : QiniuUploadParameter();
    QNetworkReply* reply =
        NetworkManager::instance()->UpdateOrgPortrait(run.filled.id, ticket.key, ticket.domain);
    // The run's id travels on the reply, which is how the finished slot finds the run again from
    // sender() alone.
    SetRequestTicket(reply, run_id);
    connect(reply, &QNetworkReply::finished, this, &CheckOrgInfoForm::OnUpdateOrgPortrait);
}

void CheckOrgInfoForm::SendInfo(quint64 run_id)
{
    SaveRun& run = save_runs_.at(run_id);
    // The texts are copied into the run because the answer may arrive when the form already shows
    // another filling.
    run.sends_info = true;
    run.name = name_line_edit_->text();
    run.name_abbr = name_abbr_text_edit_->toPlainText();
    run.name_abbr_en = name_abbr_en_line_edit_->text();
    QNetworkReply* reply =
        NetworkManager::instance()->UpdateOrgInfo(run.filled.id, run.name, run.name_abbr, run.name_abbr_en);
    SetRequestTicket(reply, run_id);
    connect(reply, &QNetworkReply::finished, this, &CheckOrgInfoForm::OnUpdateOrgInfoRequestFinished);
}

void CheckOrgInfoForm::OnUpdateOrgPortrait()
{
    const ReplyRelease reply = TakeReply(sender());
    QByteArray body;
    SaveRun* run = ReadSaveReply(reply.get(), &body);
    // Null needs no further step here: either no run belongs to the reply, or ReadSaveReply has
    // already ended the step as failed.
    if (!run) {
        return;
    }
    const QString url = QJsonDocument::fromJson(body).object().value(QLatin1String("url")).toString();
    qCDebug(lcOrganization) << "portrait_url" << url;
    // A later filling may have an icon choice of its own, which this answer must not mark as
    // saved.
    if (run->fill == fill_) {
        // The icon is saved: a later save leaves it out.
        icon_changed_ = false;
    }
    // Both reply slots build on the run's record, so this announcement carries the new texts if
    // they were answered first and the old ones otherwise.
    run->record.portrait_qc = url;
    qCDebug(lcOrganization) << "new_orgnization" << run->record.portrait_qc;
    Announce(run->record);
    // This stays last, since it may erase the run and leave the pointer dangling.
    EndSaveStep(RequestTicketOf(reply.get()), true);
}

void CheckOrgInfoForm::OnUpdateOrgInfoRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    QByteArray body;
    SaveRun* run = ReadSaveReply(reply.get(), &body);
    if (!run) {
        return;
    }
    VLOrganization record(QJsonDocument::fromJson(body).object());
    qCDebug(lcOrganization) << "CheckOrgInfoForm" << record.portrait_qc;
    qCDebug(lcOrganization) << "CheckOrgInfoForm" << run->filled.portrait_qc;
    // An icon saved by this save's other request stays, whichever answered first.
    if (run->record.portrait_qc != run->filled.portrait_qc) {
        record.portrait_qc = run->record.portrait_qc;
    }
    run->record = record;
    if (run->fill == fill_) {
        // The fields were locked: they hold what was saved.
        saved_name_ = run->name;
        // With the baseline moved here, a failed icon request leaves only the icon to be sent by
        // the next save.
        saved_name_abbr_ = run->name_abbr;
        saved_name_abbr_en_ = run->name_abbr_en;
        url_name_field_->SetOwnName(saved_name_abbr_en_);
    }
    Announce(run->record);
    EndSaveStep(RequestTicketOf(reply.get()), true);
}

CheckOrgInfoForm::SaveRun* CheckOrgInfoForm::ReadSaveReply(QNetworkReply* reply, QByteArray* body)
{
    if (!reply) {
        return nullptr;
    }
    const quint64 id = RequestTicketOf(reply);
    const auto run = save_runs_.find(id);
    if (run == save_runs_.end()) {
        return nullptr;
    }
    if (reply->error() != QNetworkReply::NoError) {
        // The step is ended before the toast, so if it was the last one of the current filling,
        // the fields are already unlocked when the message is shown.
        EndSaveStep(id, false);
        // Also for a save the user has left: nothing was saved.
        MessageBoxForm::ShowToast(QStringLiteral("操作失败，请重新尝试"));
        return nullptr;
    }
    *body = reply->readAll();
    return &run->second;
}

void CheckOrgInfoForm::Announce(const VLOrganization& organization)
{
    // The session's copy is replaced before the signal goes out, so a receiver that reads the
    // current user finds the new record. The signal is sent for other organisations too.
    if (organization.id == GetCurrentUserInfo().organization.id) {
        UpdateCurrentUserOrganization(organization);
    }
    emit SignalForwarder::instance()->UpdateOrgInfo(organization);
}

void CheckOrgInfoForm::EndSaveStep(quint64 run_id, bool succeeded)
{
    const auto found = save_runs_.find(run_id);
    if (found == save_runs_.end()) {
        return;
    }
    SaveRun& run = found->second;
    // A failure sticks: a run with one failed and one successful step ends as failed, in whichever
    // order they finish.
    run.failed = run.failed || !succeeded;
    // With two steps the first to end leaves 1 and returns; the second reaches 0 and goes on to
    // close the run.
    if (--run.steps_left > 0) {
        return;
    }
    // The run is copied and then erased before the rest, because UpdateSaveButton keeps the button
    // disabled for as long as CurrentRun finds it.
    const SaveRun ended = run;
    save_runs_.erase(found);
    // Fill gave the form another upload object while this run held the old one, so the run is its
    // last user. Deletion is deferred, as this call may come from that object's own Finished
    // signal.
    if (ended.portrait && ended.portrait != portrait_) {
        ended.portrait->deleteLater();
    }
    if (ended.fill != fill_) {
        // Left behind: the form shows another filling since.
        if (!ended.failed) {
            TakeSavedRun(ended);
        }
        return;
    }
    SetSaving(false);
    if (ended.failed) {
        // The form stays open after a failure. Whatever part did succeed is no longer counted as
        // changed, so the button reflects only what is left to save.
        UpdateSaveButton();
        return;
    }
    MessageBoxForm::ShowToast(QStringLiteral("修改成功"));
    emit SignalForwarder::instance()->HideCheckOrgInfoForm();
}

void CheckOrgInfoForm::TakeSavedRun(const SaveRun& run)
{
    // The form may have been given another organisation in the meantime, whose fields must not
    // take these values.
    if (run.filled.id != organization_.id) {
        return;
    }
    if (run.record.portrait_qc != run.filled.portrait_qc) {
        organization_.portrait_qc = run.record.portrait_qc;
        // An icon the user has picked since stays on display, while the record beneath it still
        // takes the saved one, so a later run starts from the right portrait.
        if (!icon_changed_) {
            ImageLoader::instance()->LoadRoundedImage(icon_label_, organization_.portrait_qc, 8,
                                                      icon_label_->size());
        }
    }
    if (!run.sends_info) {
        return;
    }
    organization_.name = run.name;
    organization_.name_abbr = run.name_abbr;
    organization_.name_abbr_en = run.name_abbr_en;
    // What the user typed since stays.
    const bool name_untouched = name_line_edit_->text() == saved_name_;
    // The three checks are made before the baselines move below; afterwards an untouched field
    // would look edited.
    const bool name_abbr_untouched = name_abbr_text_edit_->toPlainText() == saved_name_abbr_;
    const bool name_abbr_en_untouched = name_abbr_en_line_edit_->text() == saved_name_abbr_en_;
    // Example: the baseline was "A" and the older run saved "B". A field still showing "A" is set
    // to "B", while one where the user typed "C" keeps it and counts as changed against "B".
    saved_name_ = run.name;
    saved_name_abbr_ = run.name_abbr;
    saved_name_abbr_en_ = run.name_abbr_en;
    url_name_field_->SetOwnName(saved_name_abbr_en_);
    if (name_untouched) {
        name_line_edit_->setText(run.name);
    }
    if (name_abbr_untouched) {
        name_abbr_text_edit_->setPlainText(run.name_abbr);
    }
    if (name_abbr_en_untouched) {
        name_abbr_en_line_edit_->setText(run.name_abbr_en);
        url_name_field_->Clear();
    }
    // New baselines can change the result even when no field was rewritten and no change slot ran.
    UpdateSaveButton();
}

void CheckOrgInfoForm::OnCancelButtonClicked()
{
    // The button is disabled while a save runs, so cancelling then leaves without a question and
    // the run finishes behind the hidden form.
    if (save_button_->isEnabled()) {
        if (!MessageBoxForm::Ask(QStringLiteral("是否取消修改？"), {this})) {
            return;
        }
        // Filling again from the record throws the edits away before the form is hidden.
        Fill();
    }
    emit SignalForwarder::instance()->HideCheckOrgInfoForm();
}

void CheckOrgInfoForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The fields are filled on showing, so SetOrganization has to be called before that for its
    // record to appear.
    Fill();
}

void CheckOrgInfoForm::paintEvent(QPaintEvent*)
{
    // A QWidget subclass does not draw its style sheet's background by itself, so the colour set
    // in the constructor depends on this call.
    PaintStyledBackground(this);
}
