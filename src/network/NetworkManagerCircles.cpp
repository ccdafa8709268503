// Requests about circles and their members.
#include "ApiEndpoints.h"
#include "NetworkManager.h"
#include "RequestPayload.h"

#include <QNetworkReply>

using endpoint::ApiUrl;
using payload::Decimal;
using payload::IdPath;
using payload::Texts;

// Sends the requests for the user's own circles, for circle details and for membership changes.
// Reads are GETs with ids as text in the query or path; creating, inviting and removing members
// are JSON POSTs, which keep numbers and booleans typed. The user's own list and QuitGroup use
// different endpoint constants, so changing one leaves the other as it is.
QNetworkReply* NetworkManager::GetMyFavoList()
{
    return SendRequest(ApiUrl(endpoint::kMyFavoV170), kGet, QJsonValue(), kForm);
}

QNetworkReply* NetworkManager::QuitGroup(int group)
{
    return SendRequest(ApiUrl(endpoint::kMyFavo, IdPath(group)), kDelete, QJsonValue(), kForm);
}

QNetworkReply* NetworkManager::CreateGroup(QString name, QString description, bool visible, quint8 join_mode,
                                           int mode)
{
    // Texts holds strings only, so the boolean and the two numbers are inserted afterwards with
    // their own JSON types. The "type" is the same for every circle created here.
    QJsonObject object =
        Texts({{"name", name}, {"description", description}, {"type", QStringLiteral("default")}});
    object.insert(QStringLiteral("visible"), visible);
    object.insert(QStringLiteral("join_mode"), int(join_mode));
    object.insert(QStringLiteral("mode"), mode);
    return SendRequest(ApiUrl(endpoint::kGroupEdit), kPost, object, kJson);
}

QNetworkReply* NetworkManager::GetGroupDetailInfo(int group)
{
    return SendRequest(ApiUrl(endpoint::kGroup, IdPath(group)), kGet, QJsonValue(), kForm);
}

QNetworkReply* NetworkManager::GetMyGroupRole(int group)
{
    return SendRequest(ApiUrl(endpoint::kGroupMyRole), kGet, Texts({{"group", Decimal(group)}}), kForm);
}

QNetworkReply* NetworkManager::GetGroupMemberList(int group)
{
    // Asks for the whole list with nopage=1, whereas GetGroupMemberListByPage sends a page number
    // to the same endpoint.
    return SendRequest(ApiUrl(endpoint::kGroupMembers), kGet,
                       Texts({{"group", Decimal(group)}, {"nopage", QStringLiteral("1")}}), kForm);
}

QNetworkReply* NetworkManager::GetGroupMemberListByPage(int group, int page)
{
    return SendRequest(ApiUrl(endpoint::kGroupMembers), kGet,
                       Texts({{"group", Decimal(group)}, {"page", Decimal(page)}}), kForm);
}

QNetworkReply* NetworkManager::InviteGroupMemberList(int group, QVector<int> members)
{
    QJsonObject object;
    object.insert(QStringLiteral("group"), group);
    object.insert(QStringLiteral("members"), payload::IntArray(members));
    return SendRequest(ApiUrl(endpoint::kGroupMemberInvite), kPost, object, kJson);
}

// The body names no circle, unlike that of InviteGroupMemberList, so the ids alone must identify
// whom to remove.
QNetworkReply* NetworkManager::RemoveGroupMember(QVector<int> members)
{
    QJsonObject object;
    object.insert(QStringLiteral("members"), payload::IntArray(members));
    return SendRequest(ApiUrl(endpoint::kGroupMemberDeleteBulk), kPost, object, kJson);
}
