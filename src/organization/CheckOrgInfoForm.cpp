#include "organization/CheckOrgInfoForm.h"

#include "common/AliveGuard.h"
#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "common/constants/UiTexts.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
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

    connect(name_line_edit_, &QLineEdit::textChanged, this, &CheckOrgInfoForm::OnLineEditTextChanged);
    connect(name_abbr_text_edit_, &QTextEdit::textChanged, this, &CheckOrgInfoForm::OnTextEditTextChanged);
    // Only the user's typing is checked, not the filling of the form.
    connect(name_abbr_en_line_edit_, &QLineEdit::textEdited, this, &CheckOrgInfoForm::OnNameAbbrEnChanged);
    connect(url_name_field_, &OrgUrlNameField::StateChanged, this, &CheckOrgInfoForm::UpdateSaveButton);
    connect(upload_icon_button_, &QPushButton::clicked, this,
            &CheckOrgInfoForm::OnSelectOrgPortraitButtonClicked);
    connect(save_button_, &QPushButton::clicked, this, &CheckOrgInfoForm::OnConfirmButtonClicked);
    connect(cancel_button_, &QPushButton::clicked, this, &CheckOrgInfoForm::OnCancelButtonClicked);
}

void CheckOrgInfoForm::Fill()
{
    icon_label_->setPixmap(QPixmap(kImgOrgDefaultAvatar));
    if (!organization_.portrait_qc.isEmpty()) {
        ImageLoader::instance()->LoadRoundedImage(icon_label_, organization_.portrait_qc, 8,
                                                  icon_label_->size());
    }
    name_line_edit_->setText(organization_.name);
    name_abbr_text_edit_->setPlainText(organization_.name_abbr);
    name_abbr_en_line_edit_->setText(organization_.name_abbr_en);
    icon_changed_ = false;
    portrait_->Reset();
    disconnect(portrait_wait_);
    // A save still running is left behind: its answers change nothing here.
    save_steps_left_ = 0;
    info_reply_ = nullptr;
    portrait_reply_ = nullptr;
    saved_name_ = name_line_edit_->text();
    saved_name_abbr_ = name_abbr_text_edit_->toPlainText();
    saved_name_abbr_en_ = name_abbr_en_line_edit_->text();
    url_name_field_->SetOwnName(saved_name_abbr_en_);
    url_name_field_->Clear();
    save_button_->setEnabled(false);
}

bool CheckOrgInfoForm::TextsChanged() const
{
    return name_line_edit_->text() != saved_name_ ||
           name_abbr_text_edit_->toPlainText() != saved_name_abbr_ ||
           name_abbr_en_line_edit_->text() != saved_name_abbr_en_;
}

bool CheckOrgInfoForm::IsChanged() const
{
    return icon_changed_ || TextsChanged();
}

void CheckOrgInfoForm::UpdateSaveButton()
{
    // The name and the introduction are required; a save in flight is not
    // sent twice.
    save_button_->setEnabled(save_steps_left_ == 0 && IsChanged() && !name_line_edit_->text().isEmpty() &&
                             !name_abbr_text_edit_->toPlainText().isEmpty() &&
                             url_name_field_->IsAcceptable());
}

void CheckOrgInfoForm::OnLineEditTextChanged(QString)
{
    UpdateSaveButton();
}

void CheckOrgInfoForm::OnTextEditTextChanged()
{
    const int surplus = name_abbr_text_edit_->toPlainText().size() - name_abbr_limit_;
    if (surplus > 0) {
        // What went beyond the limit is taken out just before the cursor,
        // wherever it was typed or pasted.
        QTextCursor cursor = name_abbr_text_edit_->textCursor();
        const int position = cursor.position();
        cursor.setPosition(qMax(0, position - surplus));
        cursor.setPosition(position, QTextCursor::KeepAnchor);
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
        icon_changed_ = true;
        UpdateSaveButton();
    }
}

void CheckOrgInfoForm::OnConfirmButtonClicked()
{
    qCDebug(lcOrganization) << "CheckOrgInfoForm::OnConfirmButtonClicked";
    if (save_steps_left_ > 0) {
        return;
    }
    save_failed_ = false;
    saved_record_ = organization_;
    const bool send_info = TextsChanged();
    bool send_portrait = false;
    bool wait_portrait = false;
    if (icon_changed_) {
        switch (portrait_->state()) {
            case OrgPortraitUpload::State::Stored:
                send_portrait = true;
                break;
            case OrgPortraitUpload::State::Uploading:
                wait_portrait = true;
                break;
            default:
                // Only an icon that reached the storage becomes the
                // organisation's. Told once the slot is done: the save goes on.
                MessageBoxForm::PostToast(QStringLiteral("头像上传失败，请重试"));
                break;
        }
    }
    save_steps_left_ = int(send_info) + int(send_portrait || wait_portrait);
    if (save_steps_left_ == 0) {
        return;
    }
    save_button_->setEnabled(false);
    if (send_portrait) {
        SendPortrait();
    } else if (wait_portrait) {
        portrait_wait_ = connect(portrait_, &OrgPortraitUpload::Finished, this, [this](bool stored) {
            disconnect(portrait_wait_);
            if (stored) {
                SendPortrait();
            } else {
                EndSaveStep(false);
            }
        });
    }
    if (send_info) {
        SendInfo();
    }
}

void CheckOrgInfoForm::SendPortrait()
{
    const QiniuUploadParameter ticket = portrait_->ticket();
    QNetworkReply* reply =
        NetworkManager::instance()->UpdateOrgPortrait(organization_.id, ticket.key, ticket.domain);
    portrait_reply_ = reply;
    connect(reply, &QNetworkReply::finished, this, &CheckOrgInfoForm::OnUpdateOrgPortrait);
}

void CheckOrgInfoForm::SendInfo()
{
    QNetworkReply* reply = NetworkManager::instance()->UpdateOrgInfo(
        organization_.id, name_line_edit_->text(), name_abbr_text_edit_->toPlainText(),
        name_abbr_en_line_edit_->text());
    info_reply_ = reply;
    connect(reply, &QNetworkReply::finished, this, &CheckOrgInfoForm::OnUpdateOrgInfoRequestFinished);
}

void CheckOrgInfoForm::OnUpdateOrgPortrait()
{
    QByteArray body;
    if (!ReadSaveReply(sender(), &portrait_reply_, &body)) {
        return;
    }
    const QString url = QJsonDocument::fromJson(body).object().value(QLatin1String("url")).toString();
    qCDebug(lcOrganization) << "portrait_url" << url;
    // The icon is saved: a later save leaves it out.
    icon_changed_ = false;
    saved_record_.portrait_qc = url;
    qCDebug(lcOrganization) << "new_orgnization" << saved_record_.portrait_qc;
    Announce(saved_record_);
    EndSaveStep(true);
}

void CheckOrgInfoForm::OnUpdateOrgInfoRequestFinished()
{
    QByteArray body;
    if (!ReadSaveReply(sender(), &info_reply_, &body)) {
        return;
    }
    VLOrganization record(QJsonDocument::fromJson(body).object());
    qCDebug(lcOrganization) << "CheckOrgInfoForm" << record.portrait_qc;
    qCDebug(lcOrganization) << "CheckOrgInfoForm" << organization_.portrait_qc;
    // An icon saved by this save's other request stays, whichever answered first.
    if (saved_record_.portrait_qc != organization_.portrait_qc) {
        record.portrait_qc = saved_record_.portrait_qc;
    }
    saved_record_ = record;
    saved_name_ = name_line_edit_->text();
    saved_name_abbr_ = name_abbr_text_edit_->toPlainText();
    saved_name_abbr_en_ = name_abbr_en_line_edit_->text();
    url_name_field_->SetOwnName(saved_name_abbr_en_);
    Announce(saved_record_);
    EndSaveStep(true);
}

bool CheckOrgInfoForm::ReadSaveReply(QObject* sender, QPointer<QNetworkReply>* sent, QByteArray* body)
{
    const ReplyRelease reply = TakeReply(sender);
    if (!reply || reply.get() != sent->data()) {
        return false;
    }
    *sent = nullptr;
    if (reply->error() != QNetworkReply::NoError) {
        EndSaveStep(false);
        MessageBoxForm::ShowToast(QStringLiteral("操作失败，请重新尝试"));
        return false;
    }
    *body = reply->readAll();
    return true;
}

void CheckOrgInfoForm::Announce(const VLOrganization& organization)
{
    if (organization.id == GetCurrentUserInfo().organization.id) {
        UpdateCurrentUserOrganization(organization);
    }
    emit SignalForwarder::instance()->UpdateOrgInfo(organization);
}

void CheckOrgInfoForm::EndSaveStep(bool succeeded)
{
    save_failed_ = save_failed_ || !succeeded;
    if (--save_steps_left_ > 0) {
        return;
    }
    if (save_failed_) {
        UpdateSaveButton();
        return;
    }
    MessageBoxForm::ShowToast(QStringLiteral("修改成功"));
    emit SignalForwarder::instance()->HideCheckOrgInfoForm();
}

void CheckOrgInfoForm::OnCancelButtonClicked()
{
    if (save_button_->isEnabled()) {
        if (!MessageBoxForm::Ask(QStringLiteral("是否取消修改？"), {this})) {
            return;
        }
        Fill();
    }
    emit SignalForwarder::instance()->HideCheckOrgInfoForm();
}

void CheckOrgInfoForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Fill();
}

void CheckOrgInfoForm::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}
