// Requests of live reports, pre-posted reports and voice discussion.
#include "ApiEndpoints.h"
#include "NetworkManager.h"
#include "RequestPayload.h"

#include <QNetworkReply>

using endpoint::ApiUrl;
using payload::Decimal;
using payload::IdPath;
using payload::Texts;

namespace {

// Shared body of ApproveSpeak and RemoveSpeak. Only flag 1 adds "specificType", as the text "1";
// with 0, 2 or another value the body holds just the two ids.
QJsonObject SpeakPayload(const QString& activityId, const QString& userId, int flag)
{
    QJsonObject object = Texts({{"activityId", activityId}, {"userId", userId}});
    if (flag == 1)
        object.insert(QStringLiteral("specificType"), QStringLiteral("1"));
    return object;
}

}  // namespace

// The survey id goes into the path and not the body: survey 42 appends "42/" to the endpoint. The
// new state travels as the JSON number 1.
QNetworkReply* NetworkManager::BeginReportLive(qint64 survey)
{
    return SendRequest(ApiUrl(endpoint::kSurveySwitchToLive, IdPath(survey)), kPut,
                       QJsonObject{{QStringLiteral("status"), 1}}, kJson);
}

// Counterpart of BeginReportLive with the same path form; besides the endpoint, only the status
// differs, 2 instead of 1.
QNetworkReply* NetworkManager::EndReportLive(qint64 survey)
{
    return SendRequest(ApiUrl(endpoint::kSurveySwitchToOff, IdPath(survey)), kPut,
                       QJsonObject{{QStringLiteral("status"), 2}}, kJson);
}

QNetworkReply* NetworkManager::GetAudioStreamAddress(qint64 activity)
{
    // Decimal() turns the 64-bit id into text, so it cannot lose digits the way a large JSON
    // number held in a double would.
    return SendRequest(ApiUrl(endpoint::kGetAliyunLivePushSource), kGet,
                       Texts({{"activity", Decimal(activity)}}), kForm);
}

// Takes the same activity and file pair as GetChannelTokenList and SwitchToDiscussMode, so the
// three calls can be made with one set of ids.
QNetworkReply* NetworkManager::GetActivityReportInfo(int activityId, int fileId)
{
    return SendRequest(ApiUrl(endpoint::kEduGetActivityInfo), kGet,
                       Texts({{"activityId", Decimal(activityId)}, {"fileId", Decimal(fileId)}}), kForm);
}

QNetworkReply* NetworkManager::GetChannelTokenList(int activityId, int fileId)
{
    return SendRequest(ApiUrl(endpoint::kEduGetChannelTokenList), kGet,
                       Texts({{"activityId", Decimal(activityId)}, {"fileId", Decimal(fileId)}}), kForm);
}

QNetworkReply* NetworkManager::GetUserPrepostReportList(int userId)
{
    return SendRequest(ApiUrl(endpoint::kEduQueryActivityInfoByUser), kGet,
                       Texts({{"userId", Decimal(userId)}}), kForm);
}

// Narrower than GetUserPrepostReportList: the group id is sent along with the user id, to an
// endpoint of its own.
QNetworkReply* NetworkManager::GetPrepostActivityList(int userId, int groupId)
{
    return SendRequest(ApiUrl(endpoint::kEduQueryActivityInfoByUserInGroup), kGet,
                       Texts({{"userId", Decimal(userId)}, {"groupId", Decimal(groupId)}}), kForm);
}

QNetworkReply* NetworkManager::SwitchToDiscussMode(int activityId, int fileId)
{
    // The body is JSON, yet the ids in it are still text: activity 12 is sent as "12", not as 12.
    return SendRequest(ApiUrl(endpoint::kEduSwitchToDiscussMode), kPost,
                       Texts({{"activityId", Decimal(activityId)}, {"fileId", Decimal(fileId)}}), kJson);
}

// Needs the activity alone; unlike SwitchToDiscussMode it names no file.
QNetworkReply* NetworkManager::CloseChannel(int activityId)
{
    return SendRequest(ApiUrl(endpoint::kEduCloseChannel), kPost,
                       Texts({{"activityId", Decimal(activityId)}}), kJson);
}

// The ids are already text here and are passed on as they come, without a check for empty or
// non-numeric values.
QNetworkReply* NetworkManager::ApproveSpeak(QString activityId, QString userId, int flag)
{
    return SendRequest(ApiUrl(endpoint::kEduApproveSpeak), kPut, SpeakPayload(activityId, userId, flag),
                       kJson);
}

// Sends the same body as ApproveSpeak for the same arguments; the endpoint alone tells the two
// apart, so a change to SpeakPayload affects both.
QNetworkReply* NetworkManager::RemoveSpeak(QString activityId, QString userId, int flag)
{
    return SendRequest(ApiUrl(endpoint::kEduRemoveSpeak), kPut, SpeakPayload(activityId, userId, flag),
                       kJson);
}
