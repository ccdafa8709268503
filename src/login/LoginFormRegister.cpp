// The registration card: the phone or e-mail form with its verification
// code, then the password step; a registered user logs in on the account road.
#include "LoginForm.h"

#include "LoginWidgets.h"
#include "common/Logging.h"
#include "common/constants/ResourcePaths.h"
#include "common/constants/StyleSheets.h"
#include "common/constants/UiTexts.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "widgets/MessageBoxForm.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkReply>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

using namespace login_ui;

namespace {

// Goes out with the request for a verification code, as its third argument after the register type
// and the identifier.
const QString kApplicationTag = QStringLiteral("Velora");
// Sent both when a code is requested and when it is checked. The two calls must name the same
// type, so a change here reaches both.
const QString kRegisterType = QStringLiteral("register");

// Accepts only text that can still become a match of the whole pattern.
void SetPattern(QLineEdit* edit, const QString& pattern)
{
    // The line edit does not take ownership of a validator, so the edit is made its parent and the
    // two are destroyed together. With "[0-9]{6}$", typing "123" is let through as the start of a
    // match, while "12a" and a seventh digit are refused. Unfinished text is therefore normal in a
    // field, which is why the button rules further down test lengths themselves.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
}

// Zero margins and spacing switch off the style's defaults, so the gaps in a column are exactly
// the addSpacing calls of its caller. The pixel sums of the forms depend on that.
QVBoxLayout* MakeColumn(QWidget* widget)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// A code field at the left and its button at the right, 428 wide.
QWidget* MakeCodeRow(QWidget* parent, QLineEdit* field, QPushButton* button)
{
    // The field and the button arrive as children of the form and are handed over to the row,
    // which owns them from here on. With a 255 px field and a 160 px button, the stretch between
    // them takes up the remaining 428 - 255 - 160 = 13 px.
    auto* row = new QWidget(parent);
    row->setFixedSize(428, 72);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    field->setParent(row);
    button->setParent(row);
    layout->addWidget(field);
    layout->addStretch();
    layout->addWidget(button);
    return row;
}

// "使用邮箱 注册" or "使用手机号 注册": a link and the plain word after it.
QWidget* MakeSwitchRow(QWidget* parent, QPushButton* link)
{
    // The side margins of 72 px are (572 - 428) / 2, so on a 572 px wide card the link starts at
    // the left edge of the centred 428 px fields. The word after it is a button in looks alone: it
    // is flat, takes no focus and has no slot connected.
    auto* row = new QWidget(parent);
    row->setFixedHeight(19);
    auto* layout = new QHBoxLayout(row);
    layout->setSpacing(0);
    layout->setContentsMargins(72, 0, 72, 0);
    link->setParent(row);
    layout->addWidget(link);
    layout->addSpacing(8);
    auto* word = new QPushButton(QStringLiteral("注册"), row);
    word->setFlat(true);
    word->setFocusPolicy(Qt::NoFocus);
    word->setStyleSheet(PlainWordStyle());
    layout->addWidget(word);
    layout->addStretch();
    return row;
}

// The picture follows the button's checked state through the style sheet, so the click slots
// change the echo mode and leave the icon alone. Unchecked shows the cipher picture, which agrees
// with the Password echo mode the fields start in.
QString ShowPasswordStyle()
{
    return QStringLiteral("QPushButton{border:0px;}QPushButton::!checked{border-image:url(") + kImgCipher +
           QStringLiteral(")}QPushButton::!checked:hover{border-image:url(") + kImgCipherHover +
           QStringLiteral(")}QPushButton::checked{border-image:url(") + kImgPlain +
           QStringLiteral(")}QPushButton::checked:hover{border-image:url(") + kImgPlainHover +
           QStringLiteral(")}");
}

}  // namespace

// Builds the whole card once and fills the member pointers that the slots below use without a null
// check. It needs account_page_ to exist already, because the password step copies its enabled
// state. The forms and the password step sit in one column and take turns: a hidden widget takes
// no room in a layout, so showing one and hiding the other swaps the two steps in place.
QWidget* LoginForm::NewRegisterCard()
{
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("register_widget_"));
    card->setStyleSheet(QStringLiteral("#register_widget_{background: white;border-radius: 8px;}"));

    // Must be assigned before BuildPhoneForm and BuildEmailForm run, since both use it as the
    // parent of what they make.
    register_forms_widget_ = new QWidget(card);
    register_forms_widget_->setObjectName(QStringLiteral("register_forms_widget_"));
    QVBoxLayout* forms_layout = MakeColumn(register_forms_widget_);
    forms_layout->addSpacing(24);
    forms_layout->addWidget(MakeImage(register_forms_widget_, kImgOrgDefaultAvatar, QSize(96, 96)), 0,
                            Qt::AlignCenter);
    forms_layout->addSpacing(8);
    QLabel* title =
        MakeLabel(register_forms_widget_, kTextEditionName, TextStyle(22, QStringLiteral("#333333")));
    title->setFixedHeight(29);
    title->setAlignment(Qt::AlignCenter);
    forms_layout->addWidget(title, 0, Qt::AlignCenter);
    forms_layout->addSpacing(24);
    phone_form_widget_ = BuildPhoneForm();
    email_form_widget_ = BuildEmailForm();
    forms_layout->addWidget(phone_form_widget_);
    forms_layout->addWidget(email_form_widget_);
    // The card opens on the phone form. Both forms stay in the same column, and the switch links
    // decide which of them is visible.
    email_form_widget_->hide();

    set_password_widget_ = BuildSetPasswordStep(card);
    set_password_widget_->hide();
    // The password step takes input exactly when the account page does
    // (SetAccountRoadBusy): a login under way as the card is made keeps it.
    set_password_widget_->setEnabled(account_page_->isEnabled());

    // The login row and the agreement row are children of the card, not of the forms widget. They
    // stay in view during the password step and stay usable while the forms are disabled for a
    // request.
    auto* login_row = new QWidget(card);
    login_row->setFixedSize(572, 21);
    auto* login_layout = new QHBoxLayout(login_row);
    login_layout->setContentsMargins(0, 0, 0, 0);
    login_layout->setSpacing(0);
    login_layout->addStretch();
    login_layout->addWidget(
        MakeLabel(login_row, QStringLiteral("已有Velora账号？"), TextStyle(16, QStringLiteral("#333333"))));
    login_layout->addSpacing(8);
    login_switch_button_ = MakeButton(login_row, QStringLiteral("login_switch_button_"),
                                      QStringLiteral("登录"), LinkStyle(16), QSize(37, 21));
    login_layout->addWidget(login_switch_button_);
    login_layout->addStretch();
    connect(login_switch_button_, &QPushButton::clicked, this, &LoginForm::OnSwitchButtonClicked);

    auto* agreement_row = new QWidget(card);
    agreement_row->setFixedHeight(20);
    auto* agreement_layout = new QHBoxLayout(agreement_row);
    agreement_layout->setContentsMargins(0, 0, 0, 0);
    agreement_layout->setSpacing(0);
    agreement_layout->addStretch();
    agreement_layout->addWidget(
        MakeLabel(agreement_row, kTextAgreementPrefix, TextStyle(14, QStringLiteral("#999999"))));
    agreement_layout->addSpacing(8);
    protocol_button_ =
        MakeButton(agreement_row, QStringLiteral("protocol_button_"), kTextAgreementLink,
                   QStringLiteral("QPushButton{border:0px;") + TextStyle(14, QStringLiteral("#526C98")) +
                       QStringLiteral("}QPushButton::hover{text-decoration: underline;}"),
                   QSize(140, 20));
    agreement_layout->addWidget(protocol_button_);
    agreement_layout->addStretch();
    connect(protocol_button_, &QPushButton::clicked, this, &LoginForm::OnAppProtocolButtonClicked);

    QVBoxLayout* layout = MakeColumn(card);
    layout->addWidget(register_forms_widget_);
    layout->addWidget(set_password_widget_);
    layout->addWidget(login_row);
    layout->addSpacing(24);
    layout->addWidget(agreement_row);
    layout->addSpacing(24);
    card->hide();

    // The explicit return type makes the lambda hand back a finished QString even where "+" yields
    // a string-builder expression. For 59 the text is "59秒后可重新获取".
    for (RegisterCode* code : {&phone_code_, &email_code_}) {
        code->count_text = [](int seconds) -> QString {
            return QString::number(seconds) + QStringLiteral("秒后可重新获取");
        };
    }
    // Ties each countdown to the field that holds its identifier and the button that asks for its
    // code. The shared request methods reach the widgets through these pointers alone, so they
    // must be set before a button can be clicked.
    phone_code_.field = phone_line_edit_;
    phone_code_.button = phone_code_button_;
    email_code_.field = email_line_edit_;
    email_code_.button = email_code_button_;
    AddCard(card);
    return card;
}

// Creates the phone fields and connects the rules that enable the buttons. Both buttons start
// disabled because the fields are empty and no textChanged has run yet; from then on the text
// slots decide.
QWidget* LoginForm::BuildPhoneForm()
{
    auto* form = new QWidget(register_forms_widget_);
    form->setObjectName(QStringLiteral("phone_form_widget_"));
    QVBoxLayout* layout = MakeColumn(form);

    phone_line_edit_ = MakeLineEdit(form, QStringLiteral("phone_line_edit_"), kTextPhonePlaceholder, 11,
                                    FieldStyle(), QSize(428, 72));
    // The length limit and the digit pattern together mean that a typed text of size 11 is a
    // complete number, so the slots can test the size alone.
    SetPattern(phone_line_edit_, QStringLiteral("[0-9]{11}$"));
    connect(phone_line_edit_, &QLineEdit::textChanged, this, &LoginForm::OnVerifyPhoneLineEditTextChanged);

    // 32767 is QLineEdit's own default limit, so here it is the pattern that stops the input at
    // six digits.
    phone_code_line_edit_ = MakeLineEdit(form, QStringLiteral("phone_code_line_edit_"),
                                         kTextSmsCodePlaceholder, 32767, CodeFieldStyle(), QSize(255, 72));
    SetPattern(phone_code_line_edit_, QStringLiteral("[0-9]{6}$"));
    connect(phone_code_line_edit_, &QLineEdit::textChanged, this,
            &LoginForm::OnVervifyPhoneCodeLineEditTextChanged);
    phone_code_button_ = MakeButton(form, QStringLiteral("phone_code_button_"), kTextGetSmsCode,
                                    CodeButtonStyle(), QSize(160, 72));
    phone_code_button_->setEnabled(false);
    connect(phone_code_button_, &QPushButton::clicked, this, &LoginForm::OnVerifyPhoneCodeButtonClicked);

    switch_email_button_ =
        MakeButton(form, QStringLiteral("switch_email_button_"), QStringLiteral("使用邮箱"), LinkStyle(14));
    connect(switch_email_button_, &QPushButton::clicked, this,
            &LoginForm::OnSwitchEmailRegisterButtonClicked);

    phone_register_button_ = MakeButton(form, QStringLiteral("phone_register_button_"),
                                        QStringLiteral("注册"), kPrimaryButtonStyle, QSize(428, 72));
    phone_register_button_->setEnabled(false);
    connect(phone_register_button_, &QPushButton::clicked, this, &LoginForm::OnPhoneRegisterButtonClicked);

    layout->addSpacing(24);
    layout->addWidget(phone_line_edit_, 0, Qt::AlignCenter);
    layout->addSpacing(24);
    layout->addWidget(MakeCodeRow(form, phone_code_line_edit_, phone_code_button_), 0, Qt::AlignCenter);
    // The switch row sits midway between the code row and the button
    // (together the same 20 px as a tight 16 and 4).
    layout->addSpacing(10);
    layout->addWidget(MakeSwitchRow(form, switch_email_button_));
    layout->addSpacing(10);
    layout->addWidget(phone_register_button_, 0, Qt::AlignCenter);
    layout->addSpacing(24);
    // Fixes the height at what the rows need, so that spare room in the card cannot stretch the
    // form. With fields and buttons 72 px high the sum is 24 + 72 + 24 + 72 + 10 + 19 + 10 + 72 +
    // 24 = 327. It has to come after the last row is added, since later rows would not be counted.
    form->setFixedHeight(layout->sizeHint().height());
    return form;
}

// The counterpart of the phone form with one more field, the institution, which has no validator
// and is limited by its length of 64 alone. Registering needs all three fields, so each of them is
// connected to a slot that ends in UpdateEmailRegisterButton.
QWidget* LoginForm::BuildEmailForm()
{
    auto* form = new QWidget(register_forms_widget_);
    form->setObjectName(QStringLiteral("email_form_widget_"));
    QVBoxLayout* layout = MakeColumn(form);

    email_line_edit_ = MakeLineEdit(form, QStringLiteral("email_line_edit_"), kTextEmailPlaceholder, 32,
                                    FieldStyle(), QSize(428, 72));
    // The addresses the platform's other clients accept: runs of letters and
    // digits joined by single "_", "|" or "." on both sides of "@", then any
    // one character and a two- or three-letter ending. Written without the
    // nested repetition "([a-zA-Z0-9]+[_|.]?)*[a-zA-Z0-9]+" of the same
    // language, whose backtracking gives up after some twenty letters in a
    // row and would refuse the next key.
    SetPattern(email_line_edit_,
               QStringLiteral("[a-zA-Z0-9]+([_|.][a-zA-Z0-9]+)*@[a-zA-Z0-9]+([_|.][a-zA-Z0-9]+)*"
                              ".[a-zA-Z]{2,3}$"));
    connect(email_line_edit_, &QLineEdit::textChanged, this, &LoginForm::OnVerifyEmailLineEditTextChanged);

    email_code_line_edit_ = MakeLineEdit(form, QStringLiteral("email_code_line_edit_"),
                                         kTextEmailCodePlaceholder, 32767, CodeFieldStyle(), QSize(255, 72));
    SetPattern(email_code_line_edit_, QStringLiteral("[0-9]{6}$"));
    connect(email_code_line_edit_, &QLineEdit::textChanged, this,
            &LoginForm::OnVervifyEmailCodeLineEditTextChanged);
    email_code_button_ = MakeButton(form, QStringLiteral("email_code_button_"), kTextGetEmailCode,
                                    CodeButtonStyle(), QSize(160, 72));
    email_code_button_->setEnabled(false);
    connect(email_code_button_, &QPushButton::clicked, this, &LoginForm::OnVerifyEmailCodeButtonClicked);

    institution_line_edit_ = MakeLineEdit(form, QStringLiteral("institution_line_edit_"),
                                          kTextEmployerPlaceholder, 64, FieldStyle(), QSize(428, 72));
    // Shares the slot of the code field. That slot ignores the text it is given and reads all the
    // fields again, so it does not matter which one changed.
    connect(institution_line_edit_, &QLineEdit::textChanged, this,
            &LoginForm::OnVervifyEmailCodeLineEditTextChanged);

    switch_phone_button_ =
        MakeButton(form, QStringLiteral("switch_phone_button_"), QStringLiteral("使用手机号"), LinkStyle(14));
    connect(switch_phone_button_, &QPushButton::clicked, this,
            &LoginForm::OnSwitchPhoneRegisterButtonClicked);

    email_register_button_ = MakeButton(form, QStringLiteral("email_register_button_"),
                                        QStringLiteral("注册"), kPrimaryButtonStyle, QSize(428, 72));
    email_register_button_->setEnabled(false);
    connect(email_register_button_, &QPushButton::clicked, this, &LoginForm::OnEmailRegisterButtonClicked);

    layout->addWidget(email_line_edit_, 0, Qt::AlignCenter);
    layout->addSpacing(12);
    layout->addWidget(MakeCodeRow(form, email_code_line_edit_, email_code_button_), 0, Qt::AlignCenter);
    layout->addSpacing(12);
    layout->addWidget(institution_line_edit_, 0, Qt::AlignCenter);
    layout->addSpacing(10);
    layout->addWidget(MakeSwitchRow(form, switch_phone_button_));
    layout->addSpacing(10);
    layout->addWidget(email_register_button_, 0, Qt::AlignCenter);
    layout->addSpacing(12);
    // The third field is paid for with tighter gaps: 72 + 12 + 72 + 12 + 72 + 10 + 19 + 10 + 72 +
    // 12 = 363, against 327 for the phone form.
    form->setFixedHeight(layout->sizeHint().height());
    return form;
}

// Places its widgets by fixed coordinates instead of a layout, so a change of one size means
// recomputing its neighbours. The fields start at x = 72 and end at 500, which leaves 72 px on
// both sides of the 572 px step.
QWidget* LoginForm::BuildSetPasswordStep(QWidget* card)
{
    auto* step = new QWidget(card);
    step->setObjectName(QStringLiteral("set_password_widget_"));
    step->setFixedSize(572, 445);

    return_button_ =
        MakeButton(step, QStringLiteral("return_button_"), QString(),
                   QStringLiteral("border-image:url(") + kImgReturn + QStringLiteral(");"), QSize(40, 40));
    return_button_->move(72, 42);
    connect(return_button_, &QPushButton::clicked, this, &LoginForm::OnReturnButtonClicked);

    QLabel* title =
        MakeLabel(step, QStringLiteral("设置密码"), TextStyle(22, QStringLiteral("#333333")), QSize(88, 29));
    // Centred by hand: (572 - 88) / 2 = 242. Another title width needs another x.
    title->move(242, 48);

    // One entry for each password field. The double pointers let the loop store the new widgets
    // straight into the members, and the slot pointer gives each eye button its own handler.
    const struct {
        QLineEdit** edit;
        QPushButton** eye;
        const char* edit_name;
        const char* eye_name;
        QString placeholder;
        int y;
        void (LoginForm::*eye_slot)();
    } fields[] = {
        {&first_password_line_edit_, &first_eye_button_, "first_password_line_edit_", "first_eye_button_",
         kTextPasswordPlaceholder, 125, &LoginForm::OnShowFirstPasswordButtonClicked},
        {&second_password_line_edit_, &second_eye_button_, "second_password_line_edit_", "second_eye_button_",
         kTextConfirmPasswordPlaceholder, 221, &LoginForm::OnShowSecondPasswordButtonClicked},
    };
    for (const auto& field : fields) {
        // The length of 16 is the upper bound of a password; the lower bound of 6 is kept by
        // OnSetPasswordLineEditTextChanged.
        QLineEdit* edit = MakeLineEdit(step, QLatin1String(field.edit_name), field.placeholder, 16,
                                       CodeFieldStyle(), QSize(428, 72));
        edit->setEchoMode(QLineEdit::Password);
        edit->move(72, field.y);
        connect(edit, &QLineEdit::textChanged, this, &LoginForm::OnSetPasswordLineEditTextChanged);
        *field.edit = edit;

        // Created after its field on purpose: a later sibling lies on top, so the eye is visible
        // and gets the clicks although it overlaps the field.
        QPushButton* eye =
            MakeButton(step, QLatin1String(field.eye_name), QString(), ShowPasswordStyle(), QSize(40, 40));
        eye->unsetCursor();
        eye->setCheckable(true);
        // Without this a click on the eye would take the focus, and the user would lose the caret
        // in the middle of typing.
        eye->setFocusPolicy(Qt::NoFocus);
        // Inside the field at its right end: 444 + 40 = 484 is 16 px short of the field's edge at
        // 500, and 16 = (72 - 40) / 2 centres it vertically. The eyes thus stand at y = 141 and y
        // = 237.
        eye->move(444, field.y + 16);
        connect(eye, &QPushButton::clicked, this, field.eye_slot);
        *field.eye = eye;
    }

    start_app_button_ = MakeButton(step, QStringLiteral("start_app_button_"), kTextStartUsing,
                                   kPrimaryButtonStyle, QSize(426, 72));
    start_app_button_->setEnabled(false);
    start_app_button_->move(72, 336);
    connect(start_app_button_, &QPushButton::clicked, this, &LoginForm::OnStartAppButtonClicked);
    return step;
}

// Changes visibility and nothing else: what was typed in the phone form and a countdown running
// there are kept for a switch back. The form in view is hidden first, so the column does not have
// to hold both at once.
void LoginForm::OnSwitchEmailRegisterButtonClicked()
{
    qCDebug(lcLogin) << "OnSwitchEmailRegisterButtonClicked";
    phone_form_widget_->hide();
    email_form_widget_->show();
}

void LoginForm::OnSwitchPhoneRegisterButtonClicked()
{
    qCDebug(lcLogin) << "OnSwitchPhoneRegisterButtonClicked";
    email_form_widget_->hide();
    phone_form_widget_->show();
}

// A code can be asked for when the number is complete and no countdown is running. After the reply
// that an account exists, this slot is what enables the button again, once an edit brings the text
// back to 11 digits. The register button depends on the number too, so its rule runs as well.
void LoginForm::OnVerifyPhoneLineEditTextChanged(QString text)
{
    phone_code_button_->setEnabled(text.size() == 11 && phone_code_.remaining == 0);
    OnVervifyPhoneCodeLineEditTextChanged(text);
}

// Takes the text for the signal's sake and ignores it, reading both fields instead. That is why
// the number's slot can call it with the number: 11 digits and a 6-digit code enable the button,
// and losing one character of either disables it.
void LoginForm::OnVervifyPhoneCodeLineEditTextChanged(QString)
{
    phone_register_button_->setEnabled(phone_line_edit_->text().size() == 11 &&
                                       phone_code_line_edit_->text().size() == 6);
}

// An address has no fixed length to test, so some text and no running countdown are enough to
// enable the code button.
void LoginForm::OnVerifyEmailLineEditTextChanged(QString text)
{
    email_code_button_->setEnabled(!text.isEmpty() && email_code_.remaining == 0);
    UpdateEmailRegisterButton();
}

void LoginForm::OnVervifyEmailCodeLineEditTextChanged(QString)
{
    UpdateEmailRegisterButton();
}

// The single rule for the e-mail register button. The slots of all three fields come here, so a
// new condition needs to be added in this place alone.
void LoginForm::UpdateEmailRegisterButton()
{
    email_register_button_->setEnabled(!email_line_edit_->text().isEmpty() &&
                                       email_code_line_edit_->text().size() == 6 &&
                                       !institution_line_edit_->text().isEmpty());
}

void LoginForm::OnVerifyPhoneCodeButtonClicked()
{
    OnRegisterCodeButtonClicked(phone_code_, &NetworkManager::CheckPhoneRegisteredState,
                                &LoginForm::OnCheckPhoneRegisteredStateFinished);
}

void LoginForm::OnVerifyEmailCodeButtonClicked()
{
    OnRegisterCodeButtonClicked(email_code_, &NetworkManager::CheckEmailRegisteredState,
                                &LoginForm::OnCheckEmailRegisteredStateFinished);
}

// First of three steps shared by phone and e-mail: ask whether the identifier is registered, then
// request a code, then start the countdown. The button is disabled at once so that a second click
// cannot start the chain again; the failure branches of the next two steps enable it.
void LoginForm::OnRegisterCodeButtonClicked(RegisterCode& code,
                                            QNetworkReply* (NetworkManager::*check)(QString),
                                            ReplySlot reply_slot)
{
    code.button->setEnabled(false);
    // The parentheses around the member pointer are required, because a call binds tighter than
    // "->*".
    Await((NetworkManager::instance()->*check)(code.field->text()), reply_slot);
}

// Reply slots get no argument that tells which code they are for, so phone and e-mail each have a
// thin slot that passes its own RegisterCode on. The shared method may still use sender(), as it
// runs inside the slot's call.
void LoginForm::OnCheckPhoneRegisteredStateFinished()
{
    qCDebug(lcLogin) << "LoginForm::OnCheckRegisteredStateFinished";
    OnRegisteredStateFinished(phone_code_, &NetworkManager::GetPhoneVerifyCode,
                              &LoginForm::OnGetPhoneVerifyCodeRequestFinished);
}

void LoginForm::OnCheckEmailRegisteredStateFinished()
{
    qCDebug(lcLogin) << "LoginForm::OnCheckEmailRegisteredStateFinished";
    OnRegisteredStateFinished(email_code_, &NetworkManager::GetEmailVerifyCode,
                              &LoginForm::OnGetEmailVerifyCodeRequestFinished);
}

// Second step, with three ways out: an unreadable answer enables the button for another try, a
// registered identifier ends the chain, and anything else goes on to request the code.
void LoginForm::OnRegisteredStateFinished(RegisterCode& code, CodeRequest request, ReplySlot reply_slot)
{
    const ReplyRelease reply = TakeReply(sender());
    // A state that cannot be read says nothing about the identifier: it fails
    // like the request.
    const QJsonDocument document = reply->error() == QNetworkReply::NoError
                                       ? QJsonDocument::fromJson(reply->readAll())
                                       : QJsonDocument();
    // Covers a failed request, a body that is not JSON, and valid JSON of another kind such as an
    // array.
    if (!document.isObject()) {
        code.button->setEnabled(true);
        MessageBoxForm::ShowToast(QStringLiteral("加载失败，请重新尝试"));
        return;
    }
    // A missing "registered", or one that is not a JSON boolean, counts as false: {"registered":
    // true} stops here, while {} goes on to the code request.
    if (document.object().value(QStringLiteral("registered")).toBool()) {
        // The button stays disabled until the identifier is edited.
        MessageBoxForm::ShowToast(QStringLiteral("该账号已存在，请尝试登录"));
        return;
    }
    Await((NetworkManager::instance()->*request)(kRegisterType, code.field->text(), kApplicationTag),
          reply_slot);
}

void LoginForm::OnGetPhoneVerifyCodeRequestFinished()
{
    OnRegisterCodeRequestFinished(phone_code_);
}

void LoginForm::OnGetEmailVerifyCodeRequestFinished()
{
    OnRegisterCodeRequestFinished(email_code_);
}

// Third step. On success the button is not enabled here, since the countdown now governs it; on
// failure no countdown starts and the button is given back at once.
void LoginForm::OnRegisterCodeRequestFinished(RegisterCode& code)
{
    const ReplyRelease reply = TakeReply(sender());
    if (reply->error() != QNetworkReply::NoError) {
        code.button->setEnabled(true);
        MessageBoxForm::ShowToast(QStringLiteral("获取验证码失败，请重新尝试"));
        return;
    }
    // A countdown can also be started through the SetVerify...TimerRunning methods, so one that is
    // already running is left to go on rather than started afresh.
    if (!code.timer->isActive()) {
        code.Start();
    }
}

void LoginForm::UpdateVerifyPhoneCodeTimer()
{
    phone_code_.Tick();
}

void LoginForm::UpdateVerifyEmailCodeTimer()
{
    email_code_.Tick();
}

// Reached only through the meta object: a countdown started before the card
// was made runs on the card's button, so the card is made first. A countdown
// runs only on a card that exists, so stopping one needs none.
void LoginForm::SetVerifyPhoneCodeTimerRunning(bool state)
{
    if (state) {
        register_widget_.get();
    }
    phone_code_.SetRunning(state);
}

void LoginForm::SetVerifyEmailCodeTimerRunning(bool state)
{
    if (state) {
        register_widget_.get();
    }
    email_code_.SetRunning(state);
}

// Keeps the number in account_ before anything is sent. Once the code is accepted the fields are
// cleared, and the password step registers with account_, not with the field.
void LoginForm::OnPhoneRegisterButtonClicked()
{
    qCDebug(lcLogin) << "LoginForm::OnPhoneRegisterButtonClicked" << phone_line_edit_->text();
    account_ = phone_line_edit_->text();
    // Disables the fields and buttons of both forms together, so the identifier cannot change and
    // the check cannot be sent twice while the answer is awaited.
    register_forms_widget_->setEnabled(false);
    Await(NetworkManager::instance()->CheckVerifyCode(kRegisterType, account_, phone_code_line_edit_->text()),
          &LoginForm::OnCheckVerifyCodeRequestFinished);
}

// Same path as the phone button, with the institution kept as well: the code check does not send
// it, and its field is cleared before the registration that needs it.
void LoginForm::OnEmailRegisterButtonClicked()
{
    qCDebug(lcLogin) << "LoginForm::OnEmailRegisterButtonClicked" << email_line_edit_->text()
                     << institution_line_edit_->text();
    account_ = email_line_edit_->text();
    institution_ = institution_line_edit_->text();
    register_forms_widget_->setEnabled(false);
    Await(NetworkManager::instance()->CheckVerifyCode(kRegisterType, account_, email_code_line_edit_->text()),
          &LoginForm::OnCheckVerifyCodeRequestFinished);
}

void LoginForm::OnCheckVerifyCodeRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    // Done before the outcome is looked at, because both need it: after a failure the user
    // corrects the code, and after a success the forms must be usable if the user comes back from
    // the password step. Buttons that were disabled by their own rule stay disabled.
    register_forms_widget_->setEnabled(true);
    if (reply->error() != QNetworkReply::NoError) {
        MessageBoxForm::ShowToast(QStringLiteral("验证失败，请重新尝试"));
        return;
    }
    register_forms_widget_->hide();
    // Empties the forms while they are hidden, so a return from the password step finds them
    // blank. The values the registration needs are already in account_ and institution_.
    ResetRegisterPages();
    set_password_widget_->show();
}

// Connected to both fields, so text is whichever was edited last; as the two must be equal, its
// length stands for both. "abc123" twice enables the button, "abc12" twice does not, and neither
// does a pair of empty fields.
void LoginForm::OnSetPasswordLineEditTextChanged(QString text)
{
    start_app_button_->setEnabled(first_password_line_edit_->text() == second_password_line_edit_->text() &&
                                  text.size() >= 6);
}

// clicked arrives after the button has changed its state, so isChecked() is already the new one:
// checked shows the password, unchecked hides it.
void LoginForm::OnShowFirstPasswordButtonClicked()
{
    first_password_line_edit_->setEchoMode(first_eye_button_->isChecked() ? QLineEdit::Normal
                                                                          : QLineEdit::Password);
}

void LoginForm::OnShowSecondPasswordButtonClicked()
{
    second_password_line_edit_->setEchoMode(second_eye_button_->isChecked() ? QLineEdit::Normal
                                                                            : QLineEdit::Password);
}

// Goes back to the form that was last in view, since the visibility of the two forms inside the
// widget is untouched. A refusal leaves the password step as it was, passwords included.
void LoginForm::OnReturnButtonClicked()
{
    qCDebug(lcLogin) << "LoginForm::OnReturnButtonClicked";
    if (!MessageBoxForm::Ask(QStringLiteral("是否重新注册？"), {this})) {
        return;
    }
    register_forms_widget_->show();
    set_password_widget_->hide();
    // Clearing also disables the start button through the text rule: after the first field the two
    // differ, and after the second they are equal but shorter than 6.
    first_password_line_edit_->clear();
    second_password_line_edit_->clear();
}

// Picks the request by the account itself: a phone number is digits only, so an "@" marks the
// e-mail road. The nickname is built from the account, so that "12345678901" becomes "用户8901" and
// an address starting with "alice" becomes "用户alic". Both requests share one reply slot.
void LoginForm::OnStartAppButtonClicked()
{
    const QString password = first_password_line_edit_->text();
    // Busy from here to the end of the login that follows a registration.
    SetAccountRoadBusy(true);
    QNetworkReply* reply = nullptr;
    if (!account_.contains(QLatin1Char('@'))) {
        const QString nickname = QStringLiteral("用户") + account_.right(4);
        reply = NetworkManager::instance()->PhoneUserRegister(account_, nickname, password);
    } else {
        const QString nickname = QStringLiteral("用户") + account_.left(4);
        // The institution stays until the registration succeeds, so a retry
        // after a failure sends what the user typed.
        reply = NetworkManager::instance()->EmailUserRegister(account_, nickname, institution_, password);
    }
    Await(reply, &LoginForm::OnUserRegisterRequestFinished);
}

// A failure gives the step back with passwords, account and institution intact, so the user can
// simply press the button again. A success goes straight on to the account login and leaves the
// step busy.
void LoginForm::OnUserRegisterRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    if (reply->error() != QNetworkReply::NoError) {
        SetAccountRoadBusy(false);
        MessageBoxForm::ShowToast(QStringLiteral("注册失败，请重新尝试"));
        return;
    }
    institution_.clear();
    // The field still holds what was sent, because the busy state keeps the step from taking
    // input. It is stored before the token is requested, as the login continues from there.
    password_ = first_password_line_edit_->text();
    qCDebug(lcLogin) << "LoginForm::OnUserRegisterRequestFinished";
    RequestCsrftoken(LoginRoad::Account);
}

// Returns both forms to their first state, whichever was used. It leaves account_, institution_
// and the password fields alone, which lets OnCheckVerifyCodeRequestFinished call it between the
// two steps.
void LoginForm::ResetRegisterPages()
{
    // Before the card is made there is nothing to reset and no countdown.
    if (!register_widget_.made()) {
        return;
    }
    // Countdowns are stopped before the captions are put back further down, because a button may
    // still be showing the seconds left.
    for (RegisterCode* code : {&phone_code_, &email_code_}) {
        if (code->timer->isActive()) {
            code->Stop();
        }
    }
    phone_line_edit_->clear();
    phone_code_line_edit_->clear();
    phone_code_button_->setText(kTextGetSmsCode);
    email_line_edit_->clear();
    email_code_line_edit_->clear();
    institution_line_edit_->clear();
    email_code_button_->setText(kTextGetEmailCode);
    // Clearing an empty field signals nothing: the rules run once more so an
    // ended countdown does not leave a code button enabled for no number.
    OnVerifyPhoneLineEditTextChanged(phone_line_edit_->text());
    // With both fields empty, the two calls leave all four code and register buttons disabled.
    OnVerifyEmailLineEditTextChanged(email_line_edit_->text());
}
