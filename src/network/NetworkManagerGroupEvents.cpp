// Requests of group events and the upload ticket.
#include "ApiEndpoints.h"
#include "NetworkManager.h"
#include "RequestPayload.h"
#include "common/Logging.h"

#include <QJsonDocument>
#include <QNetworkReply>

using endpoint::ApiUrl;
using payload::Decimal;
using payload::Texts;

namespace {

// The three event paths that carry the circle in a fixed query.
QString GroupQuery(int group)
{
    // Appended to the endpoint as the URL suffix: circle 12 gives "?group=12". Use it for POST
    // only, as a GET with a non-empty payload replaces the URL's query.
    return QLatin1String("?group=") + Decimal(group);
}

}  // namespace

QNetworkReply* NetworkManager::GetGroupEvent(int group)
{
    return SendRequest(ApiUrl(endpoint::kGroupEvent), kGet, Texts({{"group", Decimal(group)}}), kForm);
}

// The event is sent unchanged as the whole body, which is why the circle travels in the URL.
// Nothing here decides between creating and updating; the call is the same for both.
QNetworkReply* NetworkManager::CreateOrUpdateGroupEvent(QJsonObject event, int group)
{
    return SendRequest(ApiUrl(endpoint::kGroupEvent, GroupQuery(group)), kPost, event, kJson);
}

QNetworkReply* NetworkManager::GetGroupEventBasicInfo(int group)
{
    return SendRequest(ApiUrl(endpoint::kGroupEventBasicInfo), kGet, Texts({{"group", Decimal(group)}}),
                       kForm);
}

QNetworkReply* NetworkManager::CheckGroupEventAbbrUsed(QString abbr)
{
    return SendRequest(ApiUrl(endpoint::kGroupEventAbbrUsedCheck), kGet, Texts({{"abbr", abbr}}), kForm);
}

QNetworkReply* NetworkManager::GetGroupEventRegisterInfoList(int event, int group)
{
    return SendRequest(ApiUrl(endpoint::kGroupEventRegisterInfoList), kGet,
                       Texts({{"event", Decimal(event)}, {"group", Decimal(group)}}), kForm);
}

QNetworkReply* NetworkManager::UpdateGroupEventRegisterInfo(QJsonObject info, int group)
{
    return SendRequest(ApiUrl(endpoint::kGroupEventRegisterInfo, GroupQuery(group)), kPost, info, kJson);
}

// The ids go into an array under the singular key "id", even when there is just one. An empty list
// is still sent.
QNetworkReply* NetworkManager::DeleteGroupEventRegisterInfo(int group, QVector<int> ids)
{
    QJsonObject object;
    object.insert(QStringLiteral("id"), payload::IntArray(ids));
    // Compact output keeps the logged body on one line, and noquote stops QDebug from adding
    // quotes and escaping those inside the JSON.
    qCDebug(lcNetwork).noquote() << "query parameter: "
                                 << QJsonDocument(object).toJson(QJsonDocument::Compact);
    return SendRequest(ApiUrl(endpoint::kGroupEventRegisterInfoDelete, GroupQuery(group)), kPost, object,
                       kJson);
}

// Fetches the ticket only; no file data is sent. All three values are passed on as given, empty
// ones included.
QNetworkReply* NetworkManager::GetQiniuUploadParameter(QString checksum, QString type, QString extra)
{
    return SendRequest(ApiUrl(endpoint::kQcUploadRequest), kGet,
                       Texts({{"checksum", checksum}, {"type", type}, {"extra", extra}}), kForm);
}
