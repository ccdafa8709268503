/*
 * Shows one registration in a popup form and hands the edited values back as a RegistrationEdit.
 * The constructor fills the form from JSON through BuildForm, which adds the identity, fee and
 * invoice rows only when charge data was given. Later edits set modified_, and the confirm button
 * leads only to ConfirmRequested. CheckInputs and ReadEdit are separate calls: the first tells
 * whether the required inputs are filled, the second collects the values without any check, so it
 * belongs after a successful CheckInputs.
 */
#include "RegistrationEditorWindow.h"

#include "EventCard.h"
#include "GroupEventStyles.h"
#include "NoWheelInputs.h"

#include <QDateTimeEdit>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kComboBoxStyle =
    QStringLiteral("QComboBox::drop-down { border: 0px; }QComboBox::down-arrow { image: url('") +
    kImgEventDown + QStringLiteral("'); }QComboBox QAbstractItemView::item { height: 30px; }");
const QString kReadOnlyInputStyle = kEventPaddedInputStyle + kEventReadOnlyStyle;

// Plain text matters because some labels are field names from the JSON; markup in such a name is
// shown as typed. The fixed width keeps the inputs in one column.
QLabel* NewFormLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFixedWidth(100);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// A missing key or a value that is not a JSON string gives an empty string; a number is not
// converted.
QString Text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

}  // namespace

// BuildForm runs inside this constructor and reads has_charge_, identities_ and extra_fields_, so
// they must be set in the initialiser list. An empty charge object means a registration without a
// fee part.
RegistrationEditorWindow::RegistrationEditorWindow(const QJsonObject& registration, const QJsonObject& charge,
                                                   const QJsonObject& invoice, const QJsonArray& identities,
                                                   const QJsonArray& extra_fields)
    : BackdropWindow(nullptr),
      has_charge_(!charge.isEmpty()),
      identities_(identities),
      extra_fields_(extra_fields)
{
    setObjectName(QStringLiteral("RegistrationEditorWindow"));
    setFixedWidth(538);
    setMinimumHeight(400);
    QVBoxLayout* background_layout = SetUpEventPopup(this, "GroupEventEditorBackground", kImgEventEditor);
    auto* content = new QWidget();
    content->setObjectName(QStringLiteral("editor_content_"));
    content->setAttribute(Qt::WA_StyledBackground);
    // The text style reaches every child through its * selector, while the white background is
    // tied to the object name and so stays on this widget alone. Renaming the widget means
    // changing the selector too.
    content->setStyleSheet(kEventTextStyle +
                           QStringLiteral("#editor_content_{background:#ffffff; border-radius:5px;}"));
    background_layout->addWidget(content);
    auto* content_layout = new QVBoxLayout(content);
    content_layout->setAlignment(Qt::AlignTop);
    content_layout->setContentsMargins(0, 0, 0, 30);

    QPushButton* close_button = nullptr;
    QWidget* title_bar = NewSmallTitleBar(QStringLiteral("详细信息"), "editor_close_button_", &close_button);
    content_layout->addWidget(title_bar);

    auto* scroll_area = new QScrollArea(content);
    scroll_area->setFixedHeight(440);
    scroll_area->setAlignment(Qt::AlignHCenter);
    scroll_area->setStyleSheet(kEventScrollBarStyle);
    scroll_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the form and does not resize it to fit by default, so the
    // form must arrive with its layout and rows complete.
    scroll_area->setWidget(BuildForm(registration, charge, invoice));
    MakeScrollAreaTransparent(scroll_area);
    content_layout->addWidget(scroll_area);

    auto* bottom_bar = new QWidget(content);
    bottom_bar->setFixedHeight(45);
    auto* bottom_layout = new QGridLayout(bottom_bar);
    confirm_button_ = new QPushButton(QStringLiteral("确认"), bottom_bar);
    confirm_button_->setObjectName(QStringLiteral("editor_confirm_button_"));
    confirm_button_->setFixedSize(76, 35);
    confirm_button_->setCursor(Qt::PointingHandCursor);
    confirm_button_->setStyleSheet(
        QStringLiteral("color:#ffffff; font-weight:bold; border-radius:5px; background:#216ae9;"));
    bottom_layout->addWidget(confirm_button_);
    content_layout->addWidget(bottom_bar);

    // The whole content, even where a default window size (two thirds of a
    // small screen) would be lower.
    resize(width(), qMax(minimumHeight(), QWidget::layout()->sizeHint().height()));
    connect(close_button, &QPushButton::clicked, this, &QWidget::close);
    connect(confirm_button_, &QPushButton::clicked, this, &RegistrationEditorWindow::ConfirmRequested);
}

// Without a charge it returns early, and identity_chooser_ and total_input_ are not created; code
// that uses them has to test has_charge_ first. Inputs join required_inputs_ in the order they
// appear, which is the order CheckInputs goes through them.
QWidget* RegistrationEditorWindow::BuildForm(const QJsonObject& registration, const QJsonObject& charge,
                                             const QJsonObject& invoice)
{
    auto* form_widget = new QWidget();
    form_widget->setFixedWidth(500);
    auto* form = new QFormLayout(form_widget);
    form->setContentsMargins(20, 5, 60, 10);
    form->setVerticalSpacing(12);

    name_input_ = AddInput(form, QStringLiteral("姓名："), Text(registration, "realname"), "name_input_");
    phone_input_ = AddInput(form, QStringLiteral("手机号："), Text(registration, "phone"), "phone_input_");
    email_input_ = AddInput(form, QStringLiteral("邮箱："), Text(registration, "email"), "email_input_");
    required_inputs_ = {name_input_, phone_input_, email_input_};
    const QJsonObject filled = RegistrationOtherInfo(registration);
    // Each extra field adds exactly one input, even when the registration holds no value for it,
    // so extra_field_inputs_ and extra_fields_ share their indexes. ReadEdit relies on that to
    // pair names with texts.
    for (const QJsonValue& field : qAsConst(extra_fields_)) {
        const QString name = field.toObject().value(QLatin1String("name")).toString();
        const QJsonValue value = filled.value(name);
        // Going through QVariant also turns numbers into text, so a stored 3 appears as "3", where
        // toString on the JSON value would give nothing.
        const QString text = value.isNull() || value.isUndefined() ? QString() : value.toVariant().toString();
        QLineEdit* input = AddInput(form, name + QStringLiteral("："), text, "extra_field_input_");
        extra_field_inputs_.append(input);
        required_inputs_.append(input);
    }

    auto* registered = new QDateTimeEdit();
    registered->setObjectName(QStringLiteral("register_time_edit_"));
    registered->setFixedHeight(40);
    registered->setDisplayFormat(QLatin1String(kEventTimeDisplayFormat));
    registered->setStyleSheet(kEventPaddedInputStyle + kEventTimeEditStyle + kEventReadOnlyStyle);
    registered->setDateTime(RegistrationTime(registration));
    registered->setEnabled(false);
    form->addRow(NewFormLabel(QStringLiteral("注册时间：")), registered);
    if (!has_charge_)
        return form_widget;

    identity_chooser_ = new NoWheelComboBox();
    identity_chooser_->setObjectName(QStringLiteral("identity_chooser_"));
    identity_chooser_->setView(new QListView(identity_chooser_));
    identity_chooser_->setFixedHeight(40);
    identity_chooser_->setStyleSheet(kEventPaddedInputStyle + kComboBoxStyle);
    const int chosen = registration.value(QLatin1String("register_identity")).toInt();
    // Item positions equal positions in identities_, which ReadEdit uses to find the id. With ids
    // 4, 7, 9 and 7 chosen, the count is 2 after the second item, so index 1 is selected. If no id
    // matches, the first item stays selected; if ids repeat, the last match wins.
    for (const QJsonValue& value : qAsConst(identities_)) {
        const QJsonObject identity = value.toObject();
        identity_chooser_->addItem(identity.value(QLatin1String("name")).toString());
        if (identity.value(QLatin1String("id")).toInt() == chosen)
            identity_chooser_->setCurrentIndex(identity_chooser_->count() - 1);
    }
    form->addRow(NewFormLabel(QStringLiteral("注册身份：")), identity_chooser_);
    // Connected after the list is filled, because adding items and selecting one also emit this
    // signal and would mark an untouched form as modified.
    connect(identity_chooser_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this]() { modified_ = true; });

    total_input_ = AddInput(form, QStringLiteral("应缴费用："), Text(charge, "total"), "total_input_");
    auto* validator = new QDoubleValidator(0, 999999, 2, total_input_);
    // With the C locale the decimal separator is a point whatever the system language, so typed
    // amounts keep one format.
    validator->setLocale(QLocale::c());
    total_input_->setValidator(validator);
    required_inputs_.append(total_input_);
    AddReadOnly(form, QStringLiteral("已缴费用："), Text(charge, "paid"));
    const int invoice_type = charge.value(QLatin1String("invoice_type")).toInt();
    AddReadOnly(form, QStringLiteral("发票类型："), InvoiceTypeText(invoice_type));
    // Type 1 shows the type row alone, type 2 adds content, title and taxpayer id, and type 3 adds
    // the mailing address as a fourth extra row.
    if (invoice_type != 1) {
        AddReadOnly(form, QStringLiteral("发票内容："), Text(invoice, "content"));
        AddReadOnly(form, QStringLiteral("发票抬头："), Text(invoice, "title"));
        AddReadOnly(form, QStringLiteral("纳税人识别号："), Text(invoice, "taxpayer_id"));
    }
    if (invoice_type == 3)
        AddReadOnly(form, QStringLiteral("发票邮寄地址："), Text(charge, "invoice_address"));
    return form_widget;
}

QLineEdit* RegistrationEditorWindow::AddInput(QFormLayout* form, const QString& label, const QString& text,
                                              const char* name)
{
    auto* input = new QLineEdit(text);
    input->setObjectName(QLatin1String(name));
    input->setFixedHeight(40);
    input->setStyleSheet(kEventPaddedInputStyle);
    // The initial text went in through the constructor, before this connection, so filling the
    // form leaves modified_ alone.
    connect(input, &QLineEdit::textChanged, this, [this]() { modified_ = true; });
    form->addRow(NewFormLabel(label), input);
    return input;
}

// The input is kept in no member, so CheckInputs and ReadEdit pass it by, and being disabled it
// never sets modified_.
void RegistrationEditorWindow::AddReadOnly(QFormLayout* form, const QString& label, const QString& text)
{
    auto* input = new QLineEdit(text);
    input->setObjectName(QStringLiteral("read_only_input_"));
    input->setFixedHeight(40);
    input->setStyleSheet(kReadOnlyInputStyle);
    input->setEnabled(false);
    form->addRow(NewFormLabel(label), input);
}

// Stops at the first blank input, so one field is marked per call. Text of spaces alone counts as
// blank, although ReadEdit returns texts untrimmed.
bool RegistrationEditorWindow::CheckInputs()
{
    for (QLineEdit* input : qAsConst(required_inputs_)) {
        if (!input->text().trimmed().isEmpty())
            continue;
        input->setStyleSheet(kEventPaddedInputStyle + kEventErrorBorderStyle);
        // The handler must remove its own connection, whose handle exists only once connect has
        // returned, so both sides share it through a pointer. The first edit restores the normal
        // border, even if the text is still blank. A repeated check before that adds another
        // handler, which also runs once and goes.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(input, &QLineEdit::textChanged, input, [input, connection]() {
            QObject::disconnect(*connection);
            input->setStyleSheet(kEventPaddedInputStyle);
        });
        return false;
    }
    return true;
}

RegistrationEdit RegistrationEditorWindow::ReadEdit() const
{
    RegistrationEdit edit;
    edit.realname = name_input_->text();
    edit.phone = phone_input_->text();
    edit.email = email_input_->text();
    for (int index = 0; index < extra_field_inputs_.size(); ++index) {
        edit.other_info.append({extra_fields_.at(index).toObject().value(QLatin1String("name")).toString(),
                                extra_field_inputs_.at(index)->text()});
    }
    edit.has_charge = has_charge_;
    if (has_charge_) {
        // An empty identity list leaves the index at -1, which must not reach identities_.at; the
        // id is then 0.
        const int index = identity_chooser_->currentIndex();
        edit.identity_id =
            index < 0 ? 0 : identities_.at(index).toObject().value(QLatin1String("id")).toInt();
        edit.total = total_input_->text();
    }
    return edit;
}

// Blocks a second confirm click while busy; the inputs and the close button stay usable.
void RegistrationEditorWindow::SetBusy(bool busy)
{
    confirm_button_->setEnabled(!busy);
}

void RegistrationEditorWindow::FocusFirstInput()
{
    name_input_->setFocus(Qt::OtherFocusReason);
}
