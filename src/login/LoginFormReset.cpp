// The password-reset card and the card that confirms a reset. A reset never
// logs the user in.
#include "LoginForm.h"

#include "LoginWidgets.h"
#include "common/Logging.h"
#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "common/constants/StyleSheets.h"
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

constexpr int kWrongCodeError = 3;
const QString kResetType = QStringLiteral("password_reset");
const QString kCodeButtonText = QStringLiteral("获取验证码");
const QString kCodeFailedText = QStringLiteral("获取验证码失败，请检查网络状况");
const QString kNormalBorder = QStringLiteral("border: 1px solid #CCCCCC;");
const QString kErrorBorder = QStringLiteral("border: 1px solid #F67474;");

QLabel* MakeErrorLabel(QLineEdit* field, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(field);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("border:none; color:#FA3737;"));
    label->setGeometry(geometry);
    label->hide();
    return label;
}

void MarkField(QLineEdit* field, QLabel* error_label, bool in_error)
{
    field->setStyleSheet(in_error ? kErrorBorder : kNormalBorder);
    error_label->setVisible(in_error);
}

}  // namespace

QWidget* LoginForm::NewResetCard()
{
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("forget_password_widget_"));
    card->setFixedSize(572, 597);
    card->setStyleSheet(
        QStringLiteral("#forget_password_widget_{background: white;border-radius: 8px;}"
                       "QLineEdit, QLabel {background: #FFFFFF;border: 1px solid #CCCCCC;border-radius: 8px;"
                       "font-family: ") +
        kUiFontFamily + QStringLiteral(";font-size: 18px;color: #666666;}"));

    QLabel* title = MakeLabel(card, QStringLiteral("修改密码"),
                              QStringLiteral("border:none;font-size: 22px;color: #333333;"));
    title->setFixedHeight(28);
    title->setAlignment(Qt::AlignCenter);

    const QSize field_size(426, 72);
    reset_account_line_edit_ = MakeLineEdit(card, QStringLiteral("reset_account_line_edit_"),
                                            QStringLiteral("请输入手机号或邮箱"), 64, QString(), field_size);
    reset_password_line_edit_ =
        MakeLineEdit(card, QStringLiteral("reset_password_line_edit_"),
                     QStringLiteral("请输入新密码(6-16位)"), 16, QString(), field_size);
    reset_password_line_edit_->setEchoMode(QLineEdit::Password);
    reset_confirm_line_edit_ = MakeLineEdit(card, QStringLiteral("reset_confirm_line_edit_"),
                                            QStringLiteral("再次输入新密码"), 16, QString(), field_size);
    reset_confirm_line_edit_->setEchoMode(QLineEdit::Password);

    auto* code_row = new QWidget(card);
    code_row->setFixedSize(field_size);
    auto* code_layout = new QHBoxLayout(code_row);
    code_layout->setContentsMargins(0, 0, 0, 0);
    code_layout->setSpacing(0);
    reset_code_line_edit_ = MakeLineEdit(code_row, QStringLiteral("reset_code_line_edit_"),
                                         QStringLiteral("请输入验证码"), 32767, QString(), QSize(264, 72));
    reset_code_line_edit_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{6}$")), reset_code_line_edit_));
    reset_code_button_ = MakeButton(code_row, QStringLiteral("reset_code_button_"), kCodeButtonText,
                                    CodeButtonStyle(), QSize(144, 72));
    code_layout->addWidget(reset_code_line_edit_);
    code_layout->addStretch();
    code_layout->addWidget(reset_code_button_);
    reset_code_.button = reset_code_button_;
    reset_code_.idle_text = kCodeButtonText;
    reset_code_.count_text = [](int seconds) -> QString {
        return QStringLiteral("再次发送(") + QString::number(seconds) + QStringLiteral(")");
    };
    reset_code_.shows_count_at_start = true;

    reset_confirm_button_ = MakeButton(card, QStringLiteral("reset_confirm_button_"),
                                       QStringLiteral("确认修改"), kPrimaryButtonStyle, field_size);
    reset_confirm_button_->setEnabled(false);

    auto* layout = new QVBoxLayout(card);
    layout->addWidget(title, 0, Qt::AlignCenter);
    layout->addWidget(reset_account_line_edit_, 0, Qt::AlignCenter);
    layout->addWidget(reset_password_line_edit_, 0, Qt::AlignCenter);
    layout->addWidget(reset_confirm_line_edit_, 0, Qt::AlignCenter);
    layout->addWidget(code_row, 0, Qt::AlignCenter);
    layout->addSpacing(25);
    layout->addWidget(reset_confirm_button_, 0, Qt::AlignCenter);
    layout->addSpacing(35);

    reset_account_error_label_ =
        MakeErrorLabel(reset_account_line_edit_, QStringLiteral("该账号尚未注册"), QRect(240, 2, 170, 68));
    reset_account_error_label_->setObjectName(QStringLiteral("reset_account_error_label_"));
    reset_password_error_label_ =
        MakeErrorLabel(reset_password_line_edit_, QStringLiteral("两次密码不匹配"), QRect(240, 2, 170, 68));
    reset_password_error_label_->setObjectName(QStringLiteral("reset_password_error_label_"));
    reset_code_error_label_ =
        MakeErrorLabel(reset_code_line_edit_, QStringLiteral("验证码错误"), QRect(125, 2, 105, 68));
    reset_code_error_label_->setObjectName(QStringLiteral("reset_code_error_label_"));

    reset_return_button_ = MakeButton(card, QStringLiteral("reset_return_button_"), QString(),
                                      ImageButtonStyle(kImgBlueReturn), QSize(48, 48));
    reset_return_button_->setFocusPolicy(Qt::NoFocus);
    reset_return_button_->move(30, 30);
    connect(reset_return_button_, &QPushButton::clicked, this, [this, card]() {
        card->hide();
        center_container_->show();
    });

    connect(reset_account_line_edit_, &QLineEdit::textChanged, this, &LoginForm::OnResetAccountChanged);
    connect(reset_password_line_edit_, &QLineEdit::textChanged, this, &LoginForm::OnResetPasswordChanged);
    connect(reset_confirm_line_edit_, &QLineEdit::textChanged, this, &LoginForm::OnResetPasswordChanged);
    connect(reset_code_line_edit_, &QLineEdit::textChanged, this, &LoginForm::OnResetCodeChanged);
    connect(reset_code_button_, &QPushButton::clicked, this, &LoginForm::OnResetCodeButtonClicked);
    connect(reset_confirm_button_, &QPushButton::clicked, this, &LoginForm::ForgetPasswordProcess);
    card->hide();
    AddCard(card);
    return card;
}

QWidget* LoginForm::NewResetSuccessCard()
{
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("reset_success_widget_"));
    card->setFixedSize(572, 400);
    card->setStyleSheet(QStringLiteral("background:white; border-radius:8px;"));

    QLabel* title = MakeLabel(card, QStringLiteral("修改密码"),
                              QStringLiteral("border:none; font-size:22px; color:#333333; font-family:") +
                                  kUiFontFamily + QStringLiteral(";"));
    title->setFixedHeight(28);
    title->setAlignment(Qt::AlignCenter);
    QLabel* image = MakeImage(card, kImgFpComplete, QSize(136, 136));
    QLabel* text = MakeLabel(card, QStringLiteral("恭喜您修改成功"),
                             QStringLiteral("border:none; font-size:18px; color:#4BD962; font-family:") +
                                 kUiFontFamily + QStringLiteral(";"));
    text->setFixedHeight(22);
    text->setAlignment(Qt::AlignCenter);
    go_login_button_ = MakeButton(card, QStringLiteral("go_login_button_"), QStringLiteral("点此去登录"),
                                  kPrimaryButtonStyle, QSize(426, 72));
    connect(go_login_button_, &QPushButton::clicked, this, [this, card]() {
        card->hide();
        center_container_->show();
    });

    auto* layout = new QVBoxLayout(card);
    layout->addWidget(title, 0, Qt::AlignCenter);
    layout->addWidget(image, 0, Qt::AlignCenter);
    layout->addWidget(text, 0, Qt::AlignCenter);
    layout->addSpacing(15);
    layout->addWidget(go_login_button_, 0, Qt::AlignCenter);
    layout->addSpacing(30);
    card->hide();
    AddCard(card);
    return card;
}

void LoginForm::ApplyResetReadyRule()
{
    // The new password counts as typed, as the login takes it.
    reset_confirm_button_->setEnabled(!reset_account_line_edit_->text().trimmed().isEmpty() &&
                                      reset_password_line_edit_->text().size() >= 6 &&
                                      !reset_confirm_line_edit_->text().isEmpty() &&
                                      reset_code_line_edit_->text().size() == 6);
}

void LoginForm::OnResetAccountChanged()
{
    ApplyResetReadyRule();
    reset_code_button_->setEnabled(!reset_account_line_edit_->text().trimmed().isEmpty() &&
                                   reset_code_.remaining == 0);
    MarkField(reset_account_line_edit_, reset_account_error_label_, false);
}

void LoginForm::OnResetPasswordChanged()
{
    ApplyResetReadyRule();
    MarkField(reset_password_line_edit_, reset_password_error_label_, false);
}

void LoginForm::OnResetCodeChanged()
{
    ApplyResetReadyRule();
    MarkField(reset_code_line_edit_, reset_code_error_label_, false);
}

void LoginForm::OnResetCodeButtonClicked()
{
    reset_code_button_->setEnabled(false);
    const QString account = reset_account_line_edit_->text().trimmed();
    NetworkManager* network = NetworkManager::instance();
    Await(IsPhoneNumber(account) ? network->CheckPhoneRegisteredState(account)
                                 : network->CheckEmailRegisteredState(account),
          &LoginForm::ForgetPasswordCode);
}

void LoginForm::ForgetPasswordCode()
{
    const ReplyRelease reply = TakeReply(sender());
    // A state that cannot be read does not say the account is unknown: it
    // fails like the request.
    const QJsonDocument document = reply->error() == QNetworkReply::NoError
                                       ? QJsonDocument::fromJson(reply->readAll())
                                       : QJsonDocument();
    if (!document.isObject()) {
        reset_code_button_->setEnabled(true);
        MessageBoxForm::ShowToast(kCodeFailedText);
        return;
    }
    if (!document.object().value(QStringLiteral("registered")).toBool()) {
        MarkField(reset_account_line_edit_, reset_account_error_label_, true);
        reset_code_button_->setEnabled(true);
        return;
    }
    const QString account = reset_account_line_edit_->text().trimmed();
    NetworkManager* network = NetworkManager::instance();
    const QString app = QStringLiteral("Velora");
    QNetworkReply* code_reply = IsPhoneNumber(account)
                                    ? network->GetPhoneVerifyCode(kResetType, account, app)
                                    : network->GetEmailVerifyCode(kResetType, account, app);
    Await(code_reply, [this, code_reply]() { OnResetCodeRequestFinished(code_reply); });
}

void LoginForm::OnResetCodeRequestFinished(QNetworkReply* reply)
{
    const ReplyRelease release(reply);
    if (reply->error() != QNetworkReply::NoError) {
        reset_code_button_->setEnabled(true);
        MessageBoxForm::ShowToast(kCodeFailedText);
        return;
    }
    reset_code_.Start();
}

void LoginForm::UpdateResetCodeTimer()
{
    reset_code_.Tick();
}

void LoginForm::ForgetPasswordProcess()
{
    const QString account = reset_account_line_edit_->text().trimmed();
    const QString password = reset_password_line_edit_->text();
    const QString confirmation = reset_confirm_line_edit_->text();
    const QString code = reset_code_line_edit_->text();
    if (password != confirmation) {
        MarkField(reset_password_line_edit_, reset_password_error_label_, true);
        return;
    }
    // The card takes no input until the reset has been answered.
    forget_password_widget_->setEnabled(false);
    QNetworkReply* reply = NetworkManager::instance()->CheckVerifyCode(kResetType, account, code);
    Await(reply, [this, reply, account, password]() { OnResetVerifyFinished(reply, account, password); });
}

void LoginForm::OnResetVerifyFinished(QNetworkReply* reply, const QString& account, const QString& password)
{
    const ReplyRelease release(reply);
    if (reply->error() != QNetworkReply::NoError) {
        forget_password_widget_->setEnabled(true);
        const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
        if (body.value(QStringLiteral("error_code")).toInt() == kWrongCodeError) {
            MarkField(reset_code_line_edit_, reset_code_error_label_, true);
        } else {
            MessageBoxForm::ShowToast(QStringLiteral("验证失败，请重新尝试"));
        }
        return;
    }
    NetworkManager* network = NetworkManager::instance();
    QNetworkReply* reset_reply = IsPhoneNumber(account) ? network->ResetPhoneUserPassword(account, password)
                                                        : network->ResetEmailUserPassword(account, password);
    Await(reset_reply, [this, reset_reply]() { OnResetRequestFinished(reset_reply); });
}

void LoginForm::OnResetRequestFinished(QNetworkReply* reply)
{
    const ReplyRelease release(reply);
    forget_password_widget_->setEnabled(true);
    if (reply->error() != QNetworkReply::NoError) {
        MessageBoxForm::ShowToast(QStringLiteral("修改密码失败，请重新尝试"));
        return;
    }
    // The body is not logged: a reset reply has no business in the log.
    qCDebug(lcLogin) << "LoginForm: password reset done," << reply->bytesAvailable() << "bytes of reply";
    reset_account_line_edit_->clear();
    reset_password_line_edit_->clear();
    reset_confirm_line_edit_->clear();
    reset_code_line_edit_->clear();
    reset_code_.Stop();
    forget_password_widget_->hide();
    reset_success_widget_->show();
}
