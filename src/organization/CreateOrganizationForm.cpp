#include "organization/CreateOrganizationForm.h"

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

    auto* title_widget = new QWidget(this);
    title_widget->setFixedHeight(40);
    title_label_ = new QLabel(kTextCreateOrganization, title_widget);
    title_label_->setObjectName(QStringLiteral("title_label_"));
    title_label_->setAlignment(Qt::AlignCenter);
    title_label_->setStyleSheet(FontSheet(QStringLiteral(";font-size: 22px;color: #333333;")));
    close_button_ = new QPushButton(title_widget);
    close_button_->setObjectName(QStringLiteral("close_button_"));
    close_button_->setFixedSize(24, 24);
    close_button_->setCursor(Qt::PointingHandCursor);
    close_button_->setFocusPolicy(Qt::NoFocus);
    close_button_->setIcon(QIcon(kImgClose));
    close_button_->setIconSize(close_button_->size());
    close_button_->setStyleSheet(QStringLiteral("border: 0px;"));
    QHBoxLayout* title_layout = NewRowLayout(title_widget);
    title_layout->setContentsMargins(104, 0, 104, 0);
    title_layout->addSpacing(close_button_->width());
    title_layout->addStretch();
    title_layout->addWidget(title_label_);
    title_layout->addStretch();
    title_layout->addWidget(close_button_);

    // The icon, its upload button and the advice, in a 464 by 96 box.
    auto* icon_box = new QWidget(this);
    icon_box->setFixedSize(464, 96);
    icon_label_ = new QLabel(icon_box);
    icon_label_->setObjectName(QStringLiteral("icon_label_"));
    icon_label_->setFixedSize(96, 96);
    icon_label_->setScaledContents(true);
    upload_icon_button_ = org_form::NewUploadIconButton(icon_box);
    auto* upload_column = new QVBoxLayout;
    upload_column->setContentsMargins(0, 0, 0, 0);
    upload_column->setSpacing(0);
    upload_column->addStretch();
    upload_column->addSpacing(32);
    upload_column->addWidget(upload_icon_button_);
    upload_column->addSpacing(12);
    upload_column->addWidget(org_form::NewUploadHintLabel(icon_box), 0, Qt::AlignLeft);
    QHBoxLayout* icon_layout = NewRowLayout(icon_box);
    icon_layout->addSpacing(119);
    icon_layout->addWidget(icon_label_);
    icon_layout->addSpacing(16);
    icon_layout->addLayout(upload_column);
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

    auto* url_row = new QWidget(this);
    url_row->setFixedHeight(110);
    name_abbr_en_line_edit_ = org_form::NewLineEdit(
        16, QStringLiteral("可选填，请使用字母、数字或下划线，不超过16个字符"), url_row);
    name_abbr_en_line_edit_->setObjectName(QStringLiteral("name_abbr_en_line_edit_"));
    name_abbr_en_line_edit_->setFixedSize(464, 64);
    url_preview_label_ = org_form::NewUrlPreviewLabel(url_row);
    url_error_label_ = org_form::NewUrlErrorLabel(url_row);
    auto* url_edit_line = new QHBoxLayout;
    url_edit_line->setSpacing(0);
    url_edit_line->addStretch();
    url_edit_line->addWidget(org_form::NewCaptionLabel(kTextOrgUrlCaption, url_row));
    url_edit_line->addSpacing(24);
    url_edit_line->addWidget(name_abbr_en_line_edit_);
    url_edit_line->addStretch();
    auto* url_label_line = new QHBoxLayout;
    url_label_line->setSpacing(0);
    url_label_line->addSpacing(215);
    url_label_line->addWidget(url_preview_label_);
    url_label_line->addWidget(url_error_label_);
    url_label_line->addStretch();
    auto* url_layout = new QVBoxLayout(url_row);
    url_layout->setContentsMargins(0, 0, 0, 0);
    url_layout->setSpacing(0);
    url_layout->addLayout(url_edit_line);
    url_layout->addLayout(url_label_line);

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

    connect(name_line_edit_, &QLineEdit::textChanged, this, &CreateOrganizationForm::OnLineEditTextChanged);
    connect(name_abbr_line_edit_, &QLineEdit::textChanged, this,
            &CreateOrganizationForm::OnLineEditTextChanged);
    connect(name_abbr_en_line_edit_, &QLineEdit::textChanged, this,
            &CreateOrganizationForm::OnNameAbbrEnChanged);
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
    // A creation still running when the form shows again is left behind.
    creating_ = false;
    step_reply_ = nullptr;
    disconnect(portrait_wait_);
    new_organization_ = VLOrganization();
    new_org_member_ = VLOrgMember();
}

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
    if (portrait_->Choose(this, icon_label_)) {
        icon_chosen_ = true;
    }
}

void CreateOrganizationForm::OnConfirmButtonClicked()
{
    if (creating_) {
        return;
    }
    creating_ = true;
    confirm_button_->setEnabled(false);
    // Nothing of an earlier creation carries over into this one.
    new_organization_ = VLOrganization();
    new_org_member_ = VLOrgMember();
    SendStep(NetworkManager::instance()->CreateOrganization(
                 name_line_edit_->text(), name_abbr_line_edit_->text(), name_abbr_en_line_edit_->text()),
             &CreateOrganizationForm::OnCreateOrganizationRequestFinished);
}

void CreateOrganizationForm::SendStep(QNetworkReply* reply, void (CreateOrganizationForm::*slot)())
{
    step_reply_ = reply;
    connect(reply, &QNetworkReply::finished, this, slot);
}

QNetworkReply* CreateOrganizationForm::TakeStepReply(QObject* sender)
{
    auto* reply = qobject_cast<QNetworkReply*>(sender);
    if (!reply || reply != step_reply_) {
        return nullptr;
    }
    step_reply_ = nullptr;
    return reply;
}

void CreateOrganizationForm::OnCreateOrganizationRequestFinished()
{
    const ReplyRelease release = TakeReply(sender());
    QNetworkReply* reply = TakeStepReply(sender());
    if (!reply) {
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        creating_ = false;
        MessageBoxForm::ShowToast(QStringLiteral("操作失败，请重新尝试"));
        return;
    }
    new_organization_ = VLOrganization(QJsonDocument::fromJson(reply->readAll()).object());
    SendStep(NetworkManager::instance()->GetOrgMemberList(new_organization_.id),
             &CreateOrganizationForm::OnGetNewOrgMemberInfoRequestFinished);
}

void CreateOrganizationForm::OnGetNewOrgMemberInfoRequestFinished()
{
    const ReplyRelease release = TakeReply(sender());
    QNetworkReply* reply = TakeStepReply(sender());
    if (!reply) {
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        creating_ = false;
        MessageBoxForm::ShowToast(QStringLiteral("操作失败，请重新尝试"));
        return;
    }
    const int user_id = GetCurrentUserInfo().id;
    for (const QJsonValue& value : QJsonDocument::fromJson(reply->readAll()).array()) {
        const VLOrgMember member(value.toObject());
        if (member.user == user_id) {
            new_org_member_ = member;
        }
    }
    if (icon_chosen_ && portrait_->state() == OrgPortraitUpload::State::Uploading) {
        // The icon is still on its way to the storage: its end goes on.
        portrait_wait_ = connect(portrait_, &OrgPortraitUpload::Finished, this, [this]() {
            disconnect(portrait_wait_);
            SavePortraitOrFinish();
        });
        return;
    }
    SavePortraitOrFinish();
}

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
    const ReplyRelease release = TakeReply(sender());
    QNetworkReply* reply = TakeStepReply(sender());
    if (!reply) {
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        creating_ = false;
        MessageBoxForm::ShowToast(QStringLiteral("操作失败，请重新尝试"));
        return;
    }
    new_organization_.portrait_qc =
        QJsonDocument::fromJson(reply->readAll()).object().value(QLatin1String("url")).toString();
    Finish();
}

void CreateOrganizationForm::Finish()
{
    creating_ = false;
    SwitchCurrentUserOrganization(new_org_member_, new_organization_);
    MessageBoxForm::ShowToast(QStringLiteral("创建成功"));
    SignalForwarder* hub = SignalForwarder::instance();
    emit hub->SwitchCurrentOrganization(new_org_member_, new_organization_);
    // Closed meanwhile: the overlay's top page is another form's now.
    if (isVisible()) {
        emit hub->HideCreateOrganizationForm();
    }
}

void CreateOrganizationForm::OnCloseFormButtonClicked()
{
    qCDebug(lcOrganization) << "CreateOrganizationForm::OnCloseFormButtonClicked";
    if (confirm_button_->isEnabled()) {
        if (!MessageBoxForm::Ask(QStringLiteral("取消创建机构？"))) {
            return;
        }
        Reset();
    }
    emit SignalForwarder::instance()->HideCreateOrganizationForm();
}

void CreateOrganizationForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Reset();
}

void CreateOrganizationForm::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}
