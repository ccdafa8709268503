// The account page and the road from its login button, and the completion in
// which every road of the window ends (QR code, account, registration).
#include "LoginForm.h"

#include "LoginFailureText.h"
#include "LoginWidgets.h"
#include "app/WindowSwitching.h"
#include "common/Logging.h"
#include "common/constants/StyleSheets.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "session/CurrentUserInfo.h"
#include "widgets/MessageBoxForm.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QNetworkReply>
#include <QPushButton>
#include <QSettings>
#include <QUrl>

using namespace login_ui;

namespace {

const char kRoadProperty[] = "vl_login_road_qrcode";

}  // namespace

QWidget* LoginForm::BuildAccountPage()
{
    auto* page = new QWidget(center_container_);
    page->setObjectName(QStringLiteral("account_page_"));
    page->setFixedSize(572, 419);

    account_line_edit_ = MakeLineEdit(page, QStringLiteral("account_line_edit_"), QStringLiteral("账号"), 32,
                                      FieldStyle(), QSize(428, 72));
    account_line_edit_->move(72, 48);
    connect(account_line_edit_, &QLineEdit::textChanged, this, &LoginForm::OnPhoneTextEditTextChanged);

    password_line_edit_ = MakeLineEdit(page, QStringLiteral("password_line_edit_"), QStringLiteral("密码"),
                                       16, FieldStyle(), QSize(428, 72));
    password_line_edit_->setEchoMode(QLineEdit::Password);
    password_line_edit_->move(72, 144);
    connect(password_line_edit_, &QLineEdit::textChanged, this, &LoginForm::OnPasswordTextEditTextChanged);

    forget_password_button_ = MakeButton(page, QStringLiteral("forget_password_button_"),
                                         QStringLiteral("忘记密码？"), LinkStyle(18), QSize(90, 21));
    forget_password_button_->move(410, 225);
    connect(forget_password_button_, &QPushButton::clicked, this, [this]() {
        center_container_->hide();
        forget_password_widget_->show();
    });

    login_button_ = MakeButton(page, QStringLiteral("login_button_"), QStringLiteral("登录"),
                               kPrimaryButtonStyle, QSize(426, 72));
    login_button_->setEnabled(false);
    login_button_->move(72, 275);
    connect(login_button_, &QPushButton::clicked, this, &LoginForm::OnLoginButtonClicked);
    return page;
}

void LoginForm::OnPhoneTextEditTextChanged(QString)
{
    login_button_->setEnabled(account_line_edit_->text().size() >= 1 &&
                              password_line_edit_->text().size() >= 6);
}

void LoginForm::OnPasswordTextEditTextChanged(QString text)
{
    OnPhoneTextEditTextChanged(text);
}

void LoginForm::OnLoginButtonClicked()
{
    // Passwords are used exactly as typed on every road of the window (here,
    // in registration and in the reset), so a password set one way works the
    // other way too.
    account_ = account_line_edit_->text();
    password_ = password_line_edit_->text();
    SetAccountRoadBusy(true);
    RequestCsrftoken(LoginRoad::Account);
}

void LoginForm::SetAccountRoadBusy(bool busy)
{
    account_page_->setEnabled(!busy);
    // The registration card, when made later, takes the account page's state.
    if (register_widget_.made()) {
        set_password_widget_->setEnabled(!busy);
    }
}

void LoginForm::EndFailedLogin(const QString& text, LoginRoad road)
{
    if (road == LoginRoad::Account) {
        SetAccountRoadBusy(false);
    } else {
        AbandonQrcodeLogin();
    }
    // Last: the toast runs an event loop, and nothing here acts after it.
    if (!text.isEmpty()) {
        MessageBoxForm::ShowToast(text);
    }
}

void LoginForm::AwaitOnRoad(QNetworkReply* reply, LoginRoad road, ReplySlot slot)
{
    reply->setProperty(kRoadProperty, road == LoginRoad::Qrcode);
    Await(reply, slot);
}

LoginForm::LoginRoad LoginForm::RoadOf(const QNetworkReply* reply)
{
    return reply->property(kRoadProperty).toBool() ? LoginRoad::Qrcode : LoginRoad::Account;
}

void LoginForm::GetCsrftoken()
{
    RequestCsrftoken(CurrentRoad());
}

void LoginForm::RequestCsrftoken(LoginRoad road)
{
    AwaitOnRoad(NetworkManager::instance()->GetCsrftoken(), road, &LoginForm::OnGetCsrftokenRequestFinished);
}

void LoginForm::OnGetCsrftokenRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    if (login_completed_) {
        return;
    }
    const LoginRoad road = RoadOf(reply.get());
    if (reply->error() != QNetworkReply::NoError) {
        // The QR-code road starts over silently, unless the wait was the fault.
        EndFailedLogin(FailureText(reply.get(), road == LoginRoad::Qrcode ? QString() : kLoginFailedText),
                       road);
        return;
    }
    if (road == LoginRoad::Qrcode) {
        SaveCsrftokenCookie(NetworkManager::instance()->GetCsrftokenCookie());
        RequestOrganisationList(road);
        return;
    }
    AccountLogin();
}

void LoginForm::AccountLogin()
{
    qCDebug(lcLogin) << "-------AccountLogin----begin---------------";
    qCDebug(lcLogin) << "account:" << account_;
    QNetworkReply* reply = NetworkManager::instance()->GetRealUsername(account_);
    Await(reply, [this, reply]() {
        const ReplyRelease release(reply);
        if (login_completed_) {
            return;
        }
        if (reply->error() != QNetworkReply::NoError) {
            SetAccountRoadBusy(false);
            password_line_edit_->clear();
            MessageBoxForm::ShowToast(UnusableReplyText(reply));
            return;
        }
        const QJsonDocument document = QJsonDocument::fromJson(reply->readAll());
        if (!document.isObject()) {
            // The server's fault: the user's password was not even tried.
            SetAccountRoadBusy(false);
            MessageBoxForm::ShowToast(kLoginFailedText);
            return;
        }
        account_ = document.object().value(QStringLiteral("realUsername")).toString();
        qCDebug(lcLogin) << "real username:" << account_;
        qCDebug(lcLogin) << "-----------end---------------";
        Await(NetworkManager::instance()->AccountLogin(account_, password_),
              &LoginForm::OnAccountLoginRequestFinished);
    });
}

void LoginForm::OnAccountLoginRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    if (login_completed_) {
        return;
    }
    const QVariant status_attribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = status_attribute.isValid() ? status_attribute.toInt() : 0;
    if (status == 302) {
        // A Location may be relative to the login form's URL; wherever it
        // leads, only the API host is asked (GetUrl refuses any other).
        const QUrl target =
            reply->url().resolved(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
        AwaitOnRoad(NetworkManager::instance()->GetUrl(target), LoginRoad::Account,
                    &LoginForm::OnGetUserInfoRequestFinished);
        return;
    }
    SetAccountRoadBusy(false);
    if (status == 200) {
        // Cleared before the toast: the form may go while the toast shows.
        password_line_edit_->clear();
        MessageBoxForm::ShowToast(QStringLiteral("账号或密码错误，请重新尝试"));
        return;
    }
    MessageBoxForm::ShowToast(FailureText(reply.get(), kLoginFailedText));
}

void LoginForm::GetUserInfo()
{
    RequestOrganisationList(CurrentRoad());
}

void LoginForm::RequestOrganisationList(LoginRoad road)
{
    AwaitOnRoad(NetworkManager::instance()->GetMyOrgList(), road, &LoginForm::OnGetUserInfoRequestFinished);
}

void LoginForm::OnGetUserInfoRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    if (login_completed_) {
        return;
    }
    const LoginRoad road = RoadOf(reply.get());
    if (reply->error() != QNetworkReply::NoError) {
        EndFailedLogin(FailureText(reply.get(), road == LoginRoad::Qrcode ? QString() : kLoginFailedText),
                       road);
        return;
    }
    const QJsonDocument document = QJsonDocument::fromJson(reply->readAll());
    if (!document.isArray()) {
        // A list that cannot be read (not JSON, cut short, not UTF-8, a
        // redirect instead of the list) is the server's failure; only a
        // well-formed empty list refuses the user.
        EndFailedLogin(kLoginFailedText, road);
        return;
    }
    const QJsonArray organisations = document.array();
    if (organisations.isEmpty()) {
        EndFailedLogin(QStringLiteral("非机构用户无法登录使用企业版"), road);
        return;
    }
    CompleteLogin(organisations, road);
}

void LoginForm::CompleteLogin(const QJsonArray& organisations, LoginRoad road)
{
    login_completed_ = true;
    StopQrcodeTimers();

    SaveCurrentUserInfo(organisations);
    // The QR-code road saved its session id and token on its way.
    if (road == LoginRoad::Account) {
        SaveSessionCookies(NetworkManager::instance()->GetCookies());
    }

    account_line_edit_->clear();
    password_line_edit_->clear();
    if (register_widget_.made()) {
        ResetRegisterPages();
        first_password_line_edit_->clear();
        second_password_line_edit_->clear();
    }
    account_.clear();
    password_.clear();
    institution_.clear();

    QSettings settings;
    if (settings.childGroups().contains(QStringLiteral("org_group_list"))) {
        settings.beginGroup(QStringLiteral("org_group_list"));
        settings.remove(QString());
        settings.endGroup();
    }

    const VLUserInfo user = GetCurrentUserInfo();
    OpenMainForm();
    close();
    ConnectRealtimeClient(user);
}
