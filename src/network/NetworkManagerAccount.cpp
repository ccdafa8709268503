// Session and account requests of the login window, start-up and top bar.
#include "ApiEndpoints.h"
#include "NetworkManager.h"
#include "RequestPayload.h"

#include <QNetworkReply>

using endpoint::ApiUrl;

// Builds the requests for login, registration, password reset and user lookup, and passes them to
// SendRequest, whose reply goes straight back to the caller. Lookups are GETs with their arguments
// in the query or path, while credentials, verify codes and new accounts travel as POST form
// bodies. GetCsrftoken and AccountLogin address the same endpoint and differ in HTTP method and
// payload. No method here keeps state or reads an answer, so the order of the steps is up to the
// caller.
QNetworkReply* NetworkManager::GetCsrftoken()
{
    return SendRequest(ApiUrl(endpoint::kApiAuthLogin), kGet, QJsonValue(), kForm);
}

QNetworkReply* NetworkManager::AccountLogin(QString username, QString password)
{
    // The "next" path is a fixed form field beside the credentials. When the login answers with a
    // redirect, its target is meant to go through GetUrl.
    return SendRequest(ApiUrl(endpoint::kApiAuthLogin), kPost,
                       payload::Texts({{"next", QStringLiteral("/kqorg-mine-organization/")},
                                       {"username", username},
                                       {"password", password}}),
                       kForm);
}

QNetworkReply* NetworkManager::GetUrl(QUrl url)
{
    // The check comes before anything is sent. A refused URL still yields a reply, so the caller
    // handles it in the same slot as a network failure.
    if (!IsApiOrigin(url))
        return RefuseRequest(url);
    // The payload stays null on purpose: a non-empty object would replace the query that the
    // redirect target already carries.
    return SendRequest(url, kGet, QJsonValue(), kForm);
}

QNetworkReply* NetworkManager::Logout()
{
    return SendRequest(ApiUrl(endpoint::kApiAuthLogout), kGet, QJsonValue(), kForm);
}

QNetworkReply* NetworkManager::GetQrcodeLoginId()
{
    return SendRequest(ApiUrl(endpoint::kQrcodeLogin), kGet, QJsonValue(), kForm);
}

// Sends one query per call and does not repeat it; a caller waiting for the scan has to call
// again.
QNetworkReply* NetworkManager::CheckLoginState(QString id)
{
    return SendRequest(ApiUrl(endpoint::kQrcodeLoginState), kGet, payload::Texts({{"id", id}}), kForm);
}

QNetworkReply* NetworkManager::GetRealUsername(QString inputUsername)
{
    return SendRequest(ApiUrl(endpoint::kGetRealUsername), kGet,
                       payload::Texts({{"inputUsername", inputUsername}}), kForm);
}

QNetworkReply* NetworkManager::CheckPhoneRegisteredState(QString phone)
{
    return SendRequest(ApiUrl(endpoint::kPhoneRegisteredCheck), kGet, payload::Texts({{"phone", phone}}),
                       kForm);
}

QNetworkReply* NetworkManager::CheckEmailRegisteredState(QString email)
{
    return SendRequest(ApiUrl(endpoint::kEmailRegisteredCheck), kGet, payload::Texts({{"email", email}}),
                       kForm);
}

// Takes the same three fields as GetEmailVerifyCode but posts to another endpoint. CheckVerifyCode
// serves both kinds through one endpoint, so there type and identifier tell them apart.
QNetworkReply* NetworkManager::GetPhoneVerifyCode(QString type, QString identifier, QString app)
{
    return SendRequest(ApiUrl(endpoint::kVerifyGen), kPost,
                       payload::Texts({{"type", type}, {"identifier", identifier}, {"app", app}}), kForm);
}

QNetworkReply* NetworkManager::GetEmailVerifyCode(QString type, QString identifier, QString app)
{
    return SendRequest(ApiUrl(endpoint::kEmailVerifyGen), kPost,
                       payload::Texts({{"type", type}, {"identifier", identifier}, {"app", app}}), kForm);
}

QNetworkReply* NetworkManager::CheckVerifyCode(QString type, QString identifier, QString code)
{
    return SendRequest(ApiUrl(endpoint::kVerify), kPost,
                       payload::Texts({{"type", type}, {"identifier", identifier}, {"code", code}}), kForm);
}

QNetworkReply* NetworkManager::PhoneUserRegister(QString phone, QString nickname, QString password)
{
    return SendRequest(ApiUrl(endpoint::kUserRegister), kPost,
                       payload::Texts({{"phone", phone}, {"nickname", nickname}, {"password", password}}),
                       kForm);
}

QNetworkReply* NetworkManager::EmailUserRegister(QString email, QString nickname, QString institution,
                                                 QString password)
{
    return SendRequest(
        ApiUrl(endpoint::kUserEmailRegister), kPost,
        payload::Texts(
            {{"email", email}, {"nickname", nickname}, {"institution", institution}, {"password", password}}),
        kForm);
}

QNetworkReply* NetworkManager::ResetPhoneUserPassword(QString phone, QString password)
{
    return SendRequest(ApiUrl(endpoint::kUserPasswordReset), kPost,
                       payload::Texts({{"phone", phone}, {"password", password}}), kForm);
}

QNetworkReply* NetworkManager::ResetEmailUserPassword(QString email, QString password)
{
    return SendRequest(ApiUrl(endpoint::kUserEmailPasswordReset), kPost,
                       payload::Texts({{"email", email}, {"password", password}}), kForm);
}

QNetworkReply* NetworkManager::GetUserInfo(int user)
{
    return SendRequest(ApiUrl(endpoint::kUserBrief, payload::IdPath(user)), kGet, QJsonValue(), kForm);
}

QNetworkReply* NetworkManager::GetMyFriendList()
{
    return SendRequest(ApiUrl(endpoint::kFriendMine), kGet, QJsonValue(), kForm);
}
