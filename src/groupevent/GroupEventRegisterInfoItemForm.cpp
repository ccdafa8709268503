/*
 * Shows one registration as a row and runs the dialogs and requests that change it. The setters
 * keep the JSON they are given and write the cell texts from it, and Matches later searches those
 * texts. Editing goes from a separate window through SubmitRegisterInfo to an update request and
 * its reply handler, deleting from a confirm window straight to a request. The row does not update
 * itself from a reply: it emits UpdateRegisterInfo and leaves the new data to the list. Identities
 * have to be set before the registration, whose identity cell is looked up in them.
 */
#include "GroupEventRegisterInfoItemForm.h"

#include "DeleteConfirmWindow.h"
#include "GroupEventStyles.h"
#include "RegistrationEditorWindow.h"

#include "common/AliveGuard.h"
#include "common/Logging.h"
#include "model/GroupEventRegistration.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "widgets/MessageBoxForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace {

QPushButton* NewActionButton(const QString& icon, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(icon));
    button->setFixedSize(22, 22);
    button->setIconSize(QSize(22, 22));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("border:0px;"));
    return button;
}

}  // namespace

GroupEventRegisterInfoItemForm::GroupEventRegisterInfoItemForm(QWidget* parent) : QWidget(parent)
{
    // An explicit hide also keeps the layout from showing the row when the list adds it.
    hide();
    setFixedHeight(60);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    row_button_ = new QPushButton(this);
    // SetRowStyle addresses the button by this name to take away its border.
    row_button_->setObjectName(QStringLiteral("row_button_"));
    row_button_->setFixedHeight(60);
    SetRowStyle(QString());
    layout->addWidget(row_button_);

    auto* check_box_cell = new QWidget(row_button_);
    check_box_cell->setGeometry(0, 0, 96, 60);
    auto* check_box_layout = new QHBoxLayout(check_box_cell);
    check_box_ = new QCheckBox(check_box_cell);
    check_box_->setObjectName(QStringLiteral("row_check_box_"));
    check_box_->setStyleSheet(kEventCheckBoxStyle);
    check_box_layout->addWidget(check_box_, 0, Qt::AlignRight);

    // Offsets and widths repeat the columns table in GroupEventRegisteredForm::InitTable, such as
    // 160 and 100 for the name. Changing one side alone moves the cells away from their headings.
    sequence_label_ = NewCell(96, 50, "sequence_label_");
    name_label_ = NewCell(160, 100, "name_label_");
    register_time_label_ = NewCell(320, 90, "register_time_label_");
    identity_label_ = NewCell(460, 200, "identity_label_");
    identity_label_->setText(QStringLiteral("-"));
    payment_label_ = NewCell(720, 150, "payment_label_");
    payment_label_->setText(QStringLiteral("-"));

    auto* actions = new QWidget(row_button_);
    actions->setGeometry(955, 0, 90, 60);
    auto* actions_layout = new QHBoxLayout(actions);
    QPushButton* edit_button = NewActionButton(kImgEventEdit, "edit_button_", actions);
    QPushButton* delete_button = NewActionButton(kImgEventDelete, "delete_button_", actions);
    actions_layout->addWidget(edit_button);
    actions_layout->addWidget(delete_button);

    // click() emits clicked, which the list listens to for its selection; setChecked() would tick
    // the box without the list knowing.
    connect(row_button_, &QPushButton::clicked, check_box_, &QCheckBox::click);
    connect(edit_button, &QPushButton::clicked, this, &GroupEventRegisterInfoItemForm::ShowEditor);
    connect(delete_button, &QPushButton::clicked, this,
            &GroupEventRegisterInfoItemForm::ShowDeleteConfirmation);
}

GroupEventRegisterInfoItemForm::~GroupEventRegisterInfoItemForm()
{
    // The editor is a window of its own: it goes with the row it edits.
    if (editor_)
        editor_->close();
}

QLabel* GroupEventRegisterInfoItemForm::NewCell(int x, int width, const char* name)
{
    auto* label = new QLabel(row_button_);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(x, 0, width, 60);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    // Clicks on a cell tick the row like clicks on the row itself.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

void GroupEventRegisterInfoItemForm::SetIdentityList(const QJsonArray& identities)
{
    register_identity_ = identities;
}

void GroupEventRegisterInfoItemForm::SetExtraFieldList(const QJsonArray& fields)
{
    other_info_ = fields;
}

// Relies on register_identity_ being set already. Extra fields are not shown in the row, but
// Matches searches them.
void GroupEventRegisterInfoItemForm::SetRegisterInfo(const QJsonObject& registration)
{
    register_info_ = registration;
    name_label_->setText(registration.value(QLatin1String("realname")).toString());
    // The day of registration where the owner is, like every time of an event.
    const QDateTime registered = RegistrationTime(registration);
    register_time_label_->setText(registered.isValid() ? registered.toString(QStringLiteral("yyyy-MM-dd"))
                                                       : QString());
    const QString identity =
        IdentityName(register_identity_, registration.value(QLatin1String("register_identity")).toInt());
    // An identity without a name in the list leaves the dash from the constructor.
    if (!identity.isEmpty())
        identity_label_->setText(identity);
}

void GroupEventRegisterInfoItemForm::SetChargeInfo(const QJsonObject& charge)
{
    charge_info_ = charge;
    has_no_charge_ = charge.isEmpty();
    switch (ReadPaymentState(charge)) {
        // Leaves the dash from the constructor in the payment cell.
        case PaymentState::kNoCharge:
            return;
        case PaymentState::kPaid:
            payment_label_->setText(QStringLiteral("已缴费"));
            payment_label_->setStyleSheet(QStringLiteral("color: green;"));
            return;
        case PaymentState::kUnpaid:
            payment_label_->setText(QStringLiteral("未缴费"));
            payment_label_->setStyleSheet(QStringLiteral("color: red;"));
            return;
    }
}

void GroupEventRegisterInfoItemForm::SetSequence(int sequence)
{
    sequence_label_->setText(QString::number(sequence));
}

// Replaces the whole sheet, so the text and border rules are added again on each call and the
// caller passes just its own part.
void GroupEventRegisterInfoItemForm::SetRowStyle(const QString& style)
{
    // The surface is flat: a framed button would show between the cells.
    row_button_->setStyleSheet(kEventTextStyle + QStringLiteral("QPushButton#row_button_{border:0px;}") +
                               style);
}

// The displayed texts count as well, so the keyword 3 finds the third row, but also row 13 and a
// phone number that contains a 3.
bool GroupEventRegisterInfoItemForm::Matches(const QString& keyword) const
{
    QStringList texts = {sequence_label_->text(),
                         name_label_->text(),
                         register_time_label_->text(),
                         identity_label_->text(),
                         payment_label_->text(),
                         register_info_.value(QLatin1String("phone")).toString(),
                         register_info_.value(QLatin1String("email")).toString()};
    const QJsonObject filled = RegistrationOtherInfo(register_info_);
    // Goes by the fields the event declares and looks up each answer by name, so an answer to an
    // undeclared field is not searched.
    for (const QJsonValue& field : other_info_) {
        const QJsonValue value = filled.value(field.toObject().value(QLatin1String("name")).toString());
        // Conversion through QVariant also turns numbers and booleans into text, for which
        // QJsonValue::toString would give an empty string.
        if (!value.isNull() && !value.isUndefined())
            texts.append(value.toVariant().toString());
    }
    return KeywordMatches(keyword, texts);
}

void GroupEventRegisterInfoItemForm::ShowEditor()
{
    // A row has at most one editor in use: the earlier window closes before the pointer moves to
    // the new one.
    if (editor_)
        editor_->close();
    if (!has_no_charge_)
        qCDebug(lcGroupEvent) << "charge info" << charge_info_;
    // The window gets no parent here, so the row's destructor has to close it.
    editor_ =
        new RegistrationEditorWindow(register_info_, charge_info_, invoice_, register_identity_, other_info_);
    connect(editor_, &RegistrationEditorWindow::ConfirmRequested, this,
            &GroupEventRegisterInfoItemForm::SubmitRegisterInfo);
    editor_->show();
    editor_->FocusFirstInput();
}

void GroupEventRegisterInfoItemForm::SubmitRegisterInfo()
{
    if (!editor_)
        return;
    // With nothing changed the window just closes, and neither a request nor a reload follows.
    if (!editor_->is_modified()) {
        editor_->close();
        return;
    }
    // The window stays open when the check fails, so the input can be corrected.
    if (!editor_->CheckInputs())
        return;
    // Lasts until the reply: a failure lifts it, a success closes the window.
    editor_->SetBusy(true);
    const QJsonObject update = BuildRegistrationUpdate(register_info_, editor_->ReadEdit());
    QNetworkReply* reply = NetworkManager::instance()->UpdateGroupEventRegisterInfo(update, group_id_);
    ConnectOwnedReply(reply, this, [this, reply]() { OnUpdateRegisterInfoRequestFinished(reply); });
}

void GroupEventRegisterInfoItemForm::OnUpdateRegisterInfoRequestFinished(QNetworkReply* finished)
{
    const ReplyRelease reply(finished);
    if (reply->error() != QNetworkReply::NoError) {
        // The window may have been closed while the request ran. If it is still there, the input
        // is kept for another try.
        if (editor_)
            editor_->SetBusy(false);
        MessageBoxForm::ShowToast(QStringLiteral("请检查网络状况"));
        return;
    }
    // The list may reload during the toast and drop this row.
    const AliveGuard guard{this};
    MessageBoxForm::ShowToast(QStringLiteral("修改成功！"));
    if (!guard)
        return;
    if (editor_)
        editor_->close();
    // Comes last because the list drops this row in response; it uses deleteLater, so the row
    // still exists when the signal returns.
    emit UpdateRegisterInfo();
}

void GroupEventRegisterInfoItemForm::ShowDeleteConfirmation()
{
    auto* confirmation = new DeleteConfirmWindow(QStringLiteral("确定执行删除操作？"));
    // With the row as receiver the connection ends when the row is deleted, and confirming a
    // leftover window then does nothing.
    connect(confirmation, &DeleteConfirmWindow::Confirmed, this,
            &GroupEventRegisterInfoItemForm::DeleteRegistration);
    confirmation->show();
}

void GroupEventRegisterInfoItemForm::DeleteRegistration()
{
    const QVector<int> ids = {register_info_.value(QLatin1String("id")).toInt()};
    qCDebug(lcGroupEvent) << "delete group event register info" << ids;
    QNetworkReply* reply = NetworkManager::instance()->DeleteGroupEventRegisterInfo(group_id_, ids);
    // The signal follows a failed delete too, so the reloaded list shows what the server still
    // holds.
    ConnectOwnedReply(reply, this, [this, reply]() {
        const ReplyRelease release(reply);
        emit UpdateRegisterInfo();
    });
}
