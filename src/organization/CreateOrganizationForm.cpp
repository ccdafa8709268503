/*
 * Lays out the form and runs a creation as a chain of requests, in which the finish slot of one
 * step sends the next: create the organisation, find the user's membership, save the icon if one
 * was stored, then Finish. SendStep records the reply the chain waits for in step_reply_, and
 * ReadStepReply turns away a reply that is not that one. creating_ is held from the click until
 * the chain ends or a step fails; meanwhile the inputs are locked and text changes leave the
 * confirm button alone. Reset brings fields, icon and chain state back to the start together.
 */
#include "organization/CreateOrganizationForm.h"

#include "common/AliveGuard.h"
#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "common/constants/ResourcePaths.h"
#include "common/constants/StyleSheets.h"
#include "common/constants/UiTexts.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "organization/OrgFormLooks.h"
#include "organization/OrgPortraitUpload.h"
#include "organization/OrgUrlNameField.h"
#include "session/CurrentUserInfo.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/PanelTitleBar.h"
#include "widgets/StyledBackground.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkReply>
#include <QPushButton>
#include <QVBoxLayout>

using org_form::FontSheet;

namespace {

// Caps the name and the introduction alike. The placeholder texts below spell out the same 15, so
// they have to change with it.
constexpr int kNameMaxLength = 15;

QHBoxLayout* NewRowLayout(QWidget* row)
{
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// stretch, caption, 24 pixels, the field, stretch
QWidget* NewFieldRow(const QString& caption, QWidget* field, int height, QWidget* parent)
{
    auto* row = new QWidget(parent);
    // The row may be higher than its field: the introduction's 64-pixel field in an 88-pixel row
    // is centred, with 12 pixels spare above and below.
    row->setFixedHeight(height);
    QHBoxLayout* layout = NewRowLayout(row);
    layout->addStretch();
    layout->addWidget(org_form::NewCaptionLabel(caption, row));
    layout->addSpacing(24);
    layout->addWidget(field);
    layout->addStretch();
    return row;
}

}  // namespace

CreateOrganizationForm::CreateOrganizationForm(QWidget* parent) : QWidget(parent)
{
    setFixedSize(786, 797);
    setObjectName(QStringLiteral("CreateGroupForm"));
    setStyleSheet(QStringLiteral("#CreateGroupForm{background:#FFFFFF;border-radius: 8px;}"));

    auto* title_widget = new PanelTitleBar(kTextCreateOrganization, this);
    title_widget->setFixedHeight(40);
    title_widget->row_layout()->setContentsMargins(104, 0, 104, 0);
    close_button_ = title_widget->close_button();

    // The icon, its upload button and the advice, in a 464 by 96 box.
    auto* icon_box = new QWidget(this);
    icon_box->setFixedSize(464, 96);
    QHBoxLayout* icon_layout = org_form::FillIconBox(icon_box, &icon_label_, &upload_icon_button_);
    icon_layout->insertSpacing(0, 119);
    icon_layout->addStretch();
    QWidget* icon_row = NewFieldRow(kTextOrgIconCaption, icon_box, 96, this);

    name_line_edit_ = org_form::NewLineEdit(kNameMaxLength, QStringLiteral("不超过15个字"), this);
    name_line_edit_->setObjectName(QStringLiteral("name_line_edit_"));
    name_line_edit_->setFixedSize(464, 64);
    QWidget* name_row = NewFieldRow(kTextOrgNameCaption, name_line_edit_, 64, this);

    name_abbr_line_edit_ = org_form::NewLineEdit(kNameMaxLength, QStringLiteral("不超过15个字"), this);
    name_abbr_line_edit_->setObjectName(QStringLiteral("name_abbr_line_edit_"));
    name_abbr_line_edit_->setFixedSize(464, 64);
    QWidget* name_abbr_row = NewFieldRow(kTextOrgIntroCaption, name_abbr_line_edit_, 88, this);

    // Sets the URL name's edit and its two labels, so it has to run before OrgUrlNameField is
    // built on them.
    QWidget* url_row =
        org_form::NewUrlRow(215, &name_abbr_en_line_edit_, &url_preview_label_, &url_error_label_, this);

    auto* button_row = new QWidget(this);
    button_row->setFixedHeight(72);
    confirm_button_ = new QPushButton(QStringLiteral("创建"), button_row);
    confirm_button_->setObjectName(QStringLiteral("confirm_button_"));
    confirm_button_->setFixedSize(578, 72);
    confirm_button_->setCursor(Qt::PointingHandCursor);
    confirm_button_->setStyleSheet(kPrimaryButtonStyle);
    confirm_button_->setEnabled(false);
    QHBoxLayout* button_layout = NewRowLayout(button_row);
    button_layout->addStretch();
    button_layout->addWidget(confirm_button_);
    button_layout->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(48);
    layout->addWidget(title_widget);
    layout->addSpacing(64);
    layout->addWidget(icon_row);
    layout->addSpacing(32);
    layout->addWidget(name_row);
    layout->addSpacing(24);
    layout->addWidget(name_abbr_row);
    layout->addSpacing(20);
    layout->addWidget(url_row);
    layout->addSpacing(36);
    layout->addWidget(button_row);
    layout->addSpacing(8);
    layout->addStretch();

    url_name_field_ =
        new OrgUrlNameField(name_abbr_en_line_edit_, url_preview_label_, url_error_label_, this);
    portrait_ = new OrgPortraitUpload(this);
    // The close button is left out: the form may be closed while a creation runs.
    input_lock_.Add(name_line_edit_);
    input_lock_.Add(name_abbr_line_edit_);
    input_lock_.Add(name_abbr_en_line_edit_);
    input_lock_.Add(upload_icon_button_);

    connect(name_line_edit_, &QLineEdit::textChanged, this, &CreateOrganizationForm::OnLineEditTextChanged);
    connect(name_abbr_line_edit_, &QLineEdit::textChanged, this,
            &CreateOrganizationForm::OnLineEditTextChanged);
    connect(name_abbr_en_line_edit_, &QLineEdit::textChanged, this,
            &CreateOrganizationForm::OnNameAbbrEnChanged);
    // The URL name's verdict can change while a creation runs; without the test it could enable
    // the button for a second one.
    connect(url_name_field_, &OrgUrlNameField::StateChanged, this, [this]() {
        if (!creating_) {
            UpdateConfirmButton();
        }
    });
    connect(upload_icon_button_, &QPushButton::clicked, this,
            &CreateOrganizationForm::OnSelectOrgPortraitButtonClicked);
    connect(close_button_, &QPushButton::clicked, this, &CreateOrganizationForm::OnCloseFormButtonClicked);
    connect(confirm_button_, &QPushButton::clicked, this, &CreateOrganizationForm::OnConfirmButtonClicked);
    Reset();
}

void CreateOrganizationForm::Reset()
{
    icon_label_->setPixmap(QPixmap(kImgOrgDefaultAvatar));
    name_line_edit_->clear();
    name_abbr_line_edit_->clear();
    name_abbr_en_line_edit_->clear();
    url_name_field_->Clear();
    confirm_button_->setEnabled(false);
    icon_chosen_ = false;
    portrait_->Reset();
    SetCreating(false);
    // With no step expected, ReadStepReply drops a reply that still arrives.
    step_reply_ = nullptr;
    // A wait left connected would take the end of a later upload for its own and go on to
    // SavePortraitOrFinish.
    disconnect(portrait_wait_);
    new_organization_ = VLOrganization();
    new_org_member_ = VLOrgMember();
}

void CreateOrganizationForm::SetCreating(bool creating)
{
    creating_ = creating;
    input_lock_.SetLocked(creating);
}

// Two fields must hold text; the URL name has no such test here, because its own field judges
// whether it is acceptable.
void CreateOrganizationForm::UpdateConfirmButton()
{
    confirm_button_->setEnabled(!name_line_edit_->text().isEmpty() &&
                                !name_abbr_line_edit_->text().isEmpty() && url_name_field_->IsAcceptable());
}

void CreateOrganizationForm::OnLineEditTextChanged(QString)
{
    if (!creating_) {
        UpdateConfirmButton();
    }
}

void CreateOrganizationForm::OnNameAbbrEnChanged(QString text)
{
    url_name_field_->Check(text);
}

void CreateOrganizationForm::OnSelectOrgPortraitButtonClicked()
{
    // icon_chosen_ is not taken back when Choose returns false, so an icon chosen before still
    // counts until Reset.
    if (portrait_->Choose(this, icon_label_)) {
        icon_chosen_ = true;
    }
}

void CreateOrganizationForm::OnConfirmButtonClicked()
{
    if (creating_) {
        return;
    }
    SetCreating(true);
    confirm_button_->setEnabled(false);
    // Nothing of an earlier creation carries over into this one.
    new_organization_ = VLOrganization();
    // The member search assigns this only on a match, so a membership left from before would pass
    // for the new one.
    new_org_member_ = VLOrgMember();
    SendStep(NetworkManager::instance()->CreateOrganization(
                 name_line_edit_->text(), name_abbr_line_edit_->text(), name_abbr_en_line_edit_->text()),
             &CreateOrganizationForm::OnCreateOrganizationRequestFinished);
}

// The reply is noted before its slot is connected, since the slot compares the two. One step is in
// flight at a time; a second call would make the first reply a stranger to ReadStepReply.
void CreateOrganizationForm::SendStep(QNetworkReply* reply, void (CreateOrganizationForm::*slot)())
{
    step_reply_ = reply;
    connect(reply, &QNetworkReply::finished, this, slot);
}

// Expects the sender() of the calling slot. It leaves body untouched whenever it returns false, so
// a caller just returns.
bool CreateOrganizationForm::ReadStepReply(QObject* sender, QByteArray* body)
{
    const ReplyRelease reply = TakeReply(sender);
    if (!reply || reply.get() != step_reply_) {
        return false;
    }
    // Cleared before the error is looked at: the toast runs an event loop, and by then the chain
    // must already be over.
    step_reply_ = nullptr;
    if (reply->error() != QNetworkReply::NoError) {
        // The chain ends here; what was created stays created on the server.
        SetCreating(false);
        MessageBoxForm::ShowToast(QStringLiteral("操作失败，请重新尝试"));
        return false;
    }
    *body = reply->readAll();
    return true;
}

void CreateOrganizationForm::OnCreateOrganizationRequestFinished()
{
    QByteArray body;
    if (!ReadStepReply(sender(), &body)) {
        return;
    }
    new_organization_ = VLOrganization(QJsonDocument::fromJson(body).object());
    SendStep(NetworkManager::instance()->GetOrgMemberList(new_organization_.id),
             &CreateOrganizationForm::OnGetNewOrgMemberInfoRequestFinished);
}

void CreateOrganizationForm::OnGetNewOrgMemberInfoRequestFinished()
{
    QByteArray body;
    if (!ReadStepReply(sender(), &body)) {
        return;
    }
    const int user_id = GetCurrentUserInfo().id;
    // The scan does not stop at a match, so the last entry of the user would win; with none,
    // new_org_member_ stays as OnConfirmButtonClicked blanked it.
    for (const QJsonValue& value : QJsonDocument::fromJson(body).array()) {
        const VLOrgMember member(value.toObject());
        if (member.user == user_id) {
            new_org_member_ = member;
        }
    }
    if (icon_chosen_ && portrait_->state() == OrgPortraitUpload::State::Uploading) {
        // The icon is still on its way to the storage: its end goes on.
        portrait_wait_ = connect(portrait_, &OrgPortraitUpload::Finished, this, [this]() {
            // One upload end is enough: the connection is cut before the chain moves on, so a
            // later upload cannot send the icon step again.
            disconnect(portrait_wait_);
            SavePortraitOrFinish();
        });
        return;
    }
    SavePortraitOrFinish();
}

// Reached once no chosen icon is uploading any more, so a state other than Stored means there is
// nothing to save; a failed upload does not fail the creation.
void CreateOrganizationForm::SavePortraitOrFinish()
{
    // An icon that never reached the storage is no icon of the organisation.
    if (!icon_chosen_ || portrait_->state() != OrgPortraitUpload::State::Stored) {
        Finish();
        return;
    }
    const QiniuUploadParameter ticket = portrait_->ticket();
    SendStep(NetworkManager::instance()->UpdateOrgPortrait(new_organization_.id, ticket.key, ticket.domain),
             &CreateOrganizationForm::OnUpdateOrgPortrait);
}

void CreateOrganizationForm::OnUpdateOrgPortrait()
{
    QByteArray body;
    if (!ReadStepReply(sender(), &body)) {
        return;
    }
    new_organization_.portrait_qc =
        QJsonDocument::fromJson(body).object().value(QLatin1String("url")).toString();
    Finish();
}

void CreateOrganizationForm::Finish()
{
    // Before the toast, so that a form shown again during its loop is reset like any other.
    SetCreating(false);
    // The toast runs a loop: what it announces is read before.
    const VLOrgMember member = new_org_member_;
    const VLOrganization organization = new_organization_;
    SwitchCurrentUserOrganization(member, organization);
    const AliveGuard guard{this};
    MessageBoxForm::ShowToast(QStringLiteral("创建成功"));
    // From here the local copies are used, so the switch is announced even if the form was deleted
    // during the toast.
    SignalForwarder* hub = SignalForwarder::instance();
    emit hub->SwitchCurrentOrganization(member, organization);
    // Closed meanwhile: the overlay's top page is another form's now.
    if (guard && isVisible()) {
        emit hub->HideCreateOrganizationForm();
    }
}

void CreateOrganizationForm::OnCloseFormButtonClicked()
{
    qCDebug(lcOrganization) << "CreateOrganizationForm::OnCloseFormButtonClicked";
    // An enabled button stands for a complete form not yet sent, and that alone is worth a
    // question. A half-filled form closes at once and is emptied at the next showing; a running
    // creation has the button disabled, so closing lets it go on.
    if (confirm_button_->isEnabled()) {
        if (!MessageBoxForm::Ask(QStringLiteral("取消创建机构？"), {this})) {
            return;
        }
        Reset();
    }
    emit SignalForwarder::instance()->HideCreateOrganizationForm();
}

void CreateOrganizationForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Closed during its creation and opened again: the organisation is being
    // made from what the form holds, so the form keeps it until the end.
    if (!creating_) {
        Reset();
    }
}

void CreateOrganizationForm::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}
