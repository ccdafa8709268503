#include "ClientPlatform.h"

#include "common/ServerSettings.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "session/CurrentUserInfo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QSignalSpy>

namespace vltest {

std::unique_ptr<FakePlatform> StartClientPlatform(const FakePlatform::Options& options)
{
    auto platform = std::make_unique<FakePlatform>(options);
    if (!platform->Start()) {
        qWarning("the local platform did not start");
        return nullptr;
    }
    ServerSettings::Reload();
    if (!ServerSettings::instance().InstallCaCertificates()) {
        qWarning("the CA of the local platform cannot be read");
        return nullptr;
    }
    return platform;
}

std::unique_ptr<FakePlatform> StartDemoClientPlatform()
{
    FakePlatform::Options options;
    options.demo = true;
    return StartClientPlatform(options);
}

namespace {

// The reply's status and body once it finished; 0 when it did not in time.
QByteArray Await(QNetworkReply* reply, int* status)
{
    const ReplyRelease release(reply);
    if (!reply->isFinished() && !QSignalSpy(reply, &QNetworkReply::finished).wait(20000))
        return QByteArray();
    *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return reply->readAll();
}

}  // namespace

bool LogInDemoUser()
{
    NetworkManager* network = NetworkManager::instance();
    int status = 0;
    Await(network->GetCsrftoken(), &status);
    Await(network->AccountLogin(QStringLiteral("demo"), QStringLiteral("demo123456")), &status);
    if (status != 302)
        return false;
    const QJsonArray organisations = QJsonDocument::fromJson(Await(network->GetMyOrgList(), &status)).array();
    SaveSessionCookies(network->GetCookies());
    SaveCurrentUserInfo(organisations);
    return GetCurrentUserInfo().id != 0;
}

}  // namespace vltest
