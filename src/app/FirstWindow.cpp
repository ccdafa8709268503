#include "FirstWindow.h"

#include "app/WindowSwitching.h"
#include "common/constants/AppSettings.h"
#include "network/NetworkManager.h"
#include "network/ReplyBound.h"
#include "network/ReplyRelease.h"
#include "session/CurrentUserInfo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>

namespace {

// Runs once, when the organisation-list reply finishes. The API client has
// logged a failed reply already; the user sees the login window, no message.
void OnAutoLoginRequestFinished(QNetworkReply* reply, const VLUserInfo& session)
{
    const ReplyRelease release(reply);
    if (reply->error() != QNetworkReply::NoError) {
        OpenLoginForm();
        return;
    }
    const QJsonArray organisations = QJsonDocument::fromJson(reply->readAll()).array();
    if (organisations.isEmpty()) {
        OpenLoginForm();
        return;
    }
    SaveCurrentUserInfo(organisations);
    OpenMainForm();
    ConnectRealtimeClient(session);
}

}  // namespace

bool IsSessionValidForAutoLogin(const VLUserInfo& session, const QDateTime& now)
{
    return session.id != 0 && !session.sessionid.isEmpty() && now < session.expiration_date;
}

void ShowFirstWindow()
{
    // Loads the saved session while nobody is logged in.
    const VLUserInfo session = GetCurrentUserInfo();
    if (!IsSessionValidForAutoLogin(session, QDateTime::currentDateTime())) {
        OpenLoginForm();
        return;
    }
    NetworkManager* network = NetworkManager::instance();
    network->SetSessionCookies(session);
    QNetworkReply* reply = network->GetMyOrgList();
    QObject::connect(
        reply, &QNetworkReply::finished, reply,
        [reply, session]() { OnAutoLoginRequestFinished(reply, session); }, Qt::DirectConnection);
    // Start-up shows no window while it waits, so the wait is bounded: a
    // server that does not answer leads to the login window like any other
    // failure.
    BoundReply(reply, LoginRoadBoundMs());
}
