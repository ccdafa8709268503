#include "ClientPlatform.h"

#include "common/ServerSettings.h"
#include "network/NetworkManager.h"
#include "session/CurrentUserInfo.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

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

QString DemoSessionId(int user_id)
{
    const QByteArray seed = "velora-demo-session:" + QByteArray::number(user_id);
    return QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha256).toHex().left(32));
}

std::unique_ptr<FakePlatform> StartDemoClientPlatform()
{
    FakePlatform::Options options;
    options.demo = true;
    return StartClientPlatform(options);
}

namespace {

// Waits (bounded) for the reply; true when it ended without an error. The
// reply is released later: released before the wait, it would go during it.
bool Finish(QNetworkReply* reply)
{
    const bool finished = reply->isFinished() || QSignalSpy(reply, &QNetworkReply::finished).wait(20000);
    reply->deleteLater();
    return finished && reply->error() == QNetworkReply::NoError;
}

}  // namespace

bool LogIntoDemo()
{
    NetworkManager* network = NetworkManager::instance();
    if (!Finish(network->GetCsrftoken()))
        return false;
    QNetworkReply* login = network->AccountLogin(QStringLiteral("demo"), QStringLiteral("demo123456"));
    Finish(login);
    if (login->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 302)
        return false;
    QNetworkReply* organisations = network->GetMyOrgList();
    if (!Finish(organisations))
        return false;
    const QJsonArray list = QJsonDocument::fromJson(organisations->readAll()).array();
    if (list.isEmpty())
        return false;
    SaveSessionCookies(network->GetCookies());
    SaveCurrentUserInfo(list);
    return GetCurrentUserInfo().id != 0;
}

bool WaitForReplies(const QObject* owner)
{
    QList<QPointer<QNetworkReply>> replies;
    for (QNetworkReply* reply : owner->findChildren<QNetworkReply*>())
        replies.append(reply);
    return QTest::qWaitFor(
        [&] {
            for (const QPointer<QNetworkReply>& reply : qAsConst(replies)) {
                if (reply)
                    return false;
            }
            return true;
        },
        20000);
}

}  // namespace vltest
