// Requests about organisations and their members.
#include "ApiEndpoints.h"
#include "NetworkManager.h"
#include "RequestPayload.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QNetworkReply>

using endpoint::ApiUrl;
using payload::Decimal;
using payload::IdPath;
using payload::Texts;

// Sends the requests for organisations, their members and their circles. Simple lookups are GETs
// with text values in the query, and most changes are JSON bodies with typed numbers and booleans.
// Two methods depart from this: RemoveOrgMember puts everything into the URL, and
// BatchImportOrgMember packs a JSON array into a form field.
QNetworkReply* NetworkManager::GetMyOrgList()
{
    return SendRequest(ApiUrl(endpoint::kOrgMineOrganization), kGet, QJsonValue(), kForm);
}

QNetworkReply* NetworkManager::UpdateOrgMemberLastAccess(int organization)
{
    QJsonObject object;
    // Takes the client's local clock at the moment of the call, to the second and without a zone
    // offset.
    object.insert(QStringLiteral("last_access"),
                  QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    return SendRequest(ApiUrl(endpoint::kOrgMineOrganization, IdPath(organization)), kPut, object, kJson);
}

QNetworkReply* NetworkManager::CreateOrganization(QString name, QString name_abbr, QString name_abbr_en)
{
    return SendRequest(ApiUrl(endpoint::kOrgOrganizationNormal), kPost,
                       Texts({{"name", name}, {"name_abbr", name_abbr}, {"name_abbr_en", name_abbr_en}}),
                       kJson);
}

// Sends the same three names as CreateOrganization, with PUT and the id in the path. All three
// always go out, so a caller changing one must pass the current values of the others.
QNetworkReply* NetworkManager::UpdateOrgInfo(int organization, QString name, QString name_abbr,
                                             QString name_abbr_en)
{
    return SendRequest(ApiUrl(endpoint::kOrgOrganizationNormal, IdPath(organization)), kPut,
                       Texts({{"name", name}, {"name_abbr", name_abbr}, {"name_abbr_en", name_abbr_en}}),
                       kJson);
}

QNetworkReply* NetworkManager::CheckOrgNameAbbrEnUsed(QString name_abbr_en)
{
    return SendRequest(ApiUrl(endpoint::kOrgNameAbbrEnUsedCheck), kGet,
                       Texts({{"name_abbr_en", name_abbr_en}}), kForm);
}

QNetworkReply* NetworkManager::UpdateOrgPortrait(int org_id, QString key, QString domain)
{
    QJsonObject object = Texts({{"key", key}, {"domain", domain}});
    object.insert(QStringLiteral("org_id"), org_id);
    return SendRequest(ApiUrl(endpoint::kOrgPortraitEdit), kPost, object, kJson);
}

QNetworkReply* NetworkManager::GetOrgMemberList(int organization)
{
    return SendRequest(ApiUrl(endpoint::kOrgUser), kGet, Texts({{"organization", Decimal(organization)}}),
                       kForm);
}

// The member is named in the path and the organisation in the body.
QNetworkReply* NetworkManager::SetOrgMemberType(qint64 member, qint64 organization, bool admin)
{
    QJsonObject object;
    object.insert(QStringLiteral("organization"), organization);
    // The role is sent as a number: admin true gives 2, false gives 3. No other type can be set
    // through this method.
    object.insert(QStringLiteral("type"), admin ? 2 : 3);
    return SendRequest(ApiUrl(endpoint::kOrgUser, IdPath(member)), kPut, object, kJson);
}

QNetworkReply* NetworkManager::RemoveOrgMember(int organization, int member)
{
    // The organisation is written into the URL by hand because SendRequest ignores the payload of
    // a DELETE. For organisation 3 the suffix is the member's path followed by "?organization=3".
    return SendRequest(
        ApiUrl(endpoint::kOrgUser, IdPath(member) + QLatin1String("?organization=") + Decimal(organization)),
        kDelete, QJsonValue(), kForm);
}

QNetworkReply* NetworkManager::GetOrgGroupList(int organization)
{
    return SendRequest(ApiUrl(endpoint::kOrgGroup), kGet, Texts({{"organization", Decimal(organization)}}),
                       kForm);
}

QNetworkReply* NetworkManager::CreateOrgGroup(qint64 organization, QString name, QString description,
                                              bool visible, quint8 join_mode)
{
    QJsonObject object = Texts({{"name", name}, {"description", description}});
    object.insert(QStringLiteral("organization"), organization);
    object.insert(QStringLiteral("visible"), visible);
    // The cast makes it explicit that the one-byte value is sent as a JSON number.
    object.insert(QStringLiteral("join_mode"), int(join_mode));
    return SendRequest(ApiUrl(endpoint::kOrgGroupEdit), kPost, object, kJson);
}

QNetworkReply* NetworkManager::BatchImportOrgMember(const QVector<QPair<QString, QString>>& members,
                                                    int organization, int group)
{
    // An array keeps the order of the pairs and allows repeated names, which an object keyed by
    // name could not.
    QJsonArray batch;
    for (const auto& member : members)
        batch.append(
            QJsonObject{{QStringLiteral("name"), member.first}, {QStringLiteral("phone"), member.second}});
    // The form has flat text fields, so the array is serialised into one of them: the pair (Ann,
    // 100) becomes [{"name":"Ann","phone":"100"}] as the text of batch_member. Sending with kJson
    // would change the shape the endpoint receives.
    return SendRequest(
        ApiUrl(endpoint::kOrgBatchMemberCreateJoin), kPost,
        Texts({{"organization", Decimal(organization)},
               {"group", Decimal(group)},
               {"batch_member", QString::fromUtf8(QJsonDocument(batch).toJson(QJsonDocument::Compact))}}),
        kForm);
}

// A lookup sent as POST, so the list travels as a JSON array in the body instead of the query.
// Order and duplicates are kept, and an empty list gives an empty array.
QNetworkReply* NetworkManager::GetOrgMemberInfoByPhone(QStringList phones)
{
    QJsonObject object;
    object.insert(QStringLiteral("phone_list"), QJsonArray::fromStringList(phones));
    return SendRequest(ApiUrl(endpoint::kUserQueryByPhone), kPost, object, kJson);
}
