// Requests of activity feeds, posting, likes and comments.
#include "ApiEndpoints.h"
#include "NetworkManager.h"
#include "RequestPayload.h"
#include "common/constants/AppConstants.h"

#include <QNetworkReply>

using endpoint::ApiUrl;
using payload::Decimal;
using payload::IdPath;
using payload::Texts;

namespace {

// The keys every activity post has: circle, text and mentions.
QJsonObject ActivityBase(const VLActivity& activity)
{
    // The circle goes in as a JSON number, so posts built on this object are sent with kJson. The
    // result is a fresh object to which the caller adds its own key, such as "images" or "files",
    // without touching the activity.
    QJsonObject object;
    object.insert(QStringLiteral("group"), activity.group);
    object.insert(QStringLiteral("words"), activity.words);
    payload::AddMentions(object, activity.at_all, activity.at_list);
    return object;
}

}  // namespace

// Numbers are turned into text because they end up in the query: group 12 and page 2 become
// group=12 and page=2. The page is passed on unchecked, and zep_version goes with the feed and the
// search alike.
QNetworkReply* NetworkManager::GetActivityList(int group, int page)
{
    return SendRequest(
        ApiUrl(endpoint::kActivityList), kGet,
        Texts({{"group", Decimal(group)}, {"page", Decimal(page)}, {"zep_version", kClientVersion}}), kForm);
}

QNetworkReply* NetworkManager::GetActivityInfo(int activity)
{
    return SendRequest(ApiUrl(endpoint::kActivityList, IdPath(activity)), kGet, QJsonValue(), kForm);
}

// Uses the same URL as GetActivityInfo; the HTTP method alone decides between reading and
// deleting. The id has to be in the path, since SendRequest ignores a DELETE payload.
QNetworkReply* NetworkManager::DeleteActivity(int activity)
{
    return SendRequest(ApiUrl(endpoint::kActivityList, IdPath(activity)), kDelete, QJsonValue(), kForm);
}

QNetworkReply* NetworkManager::SearchActivity(int group, QString keyword, int page)
{
    return SendRequest(ApiUrl(endpoint::kActivityQuery), kGet,
                       Texts({{"group", Decimal(group)},
                              {"keyword", keyword},
                              {"page", Decimal(page)},
                              {"zep_version", kClientVersion}}),
                       kForm);
}

QNetworkReply* NetworkManager::GetActivityAtList(int group)
{
    return SendRequest(ApiUrl(endpoint::kActivityAtList), kGet, Texts({{"group", Decimal(group)}}), kForm);
}

QNetworkReply* NetworkManager::LikeActivity(int activity)
{
    return SendRequest(ApiUrl(endpoint::kActivityLike), kPost, Texts({{"activity", Decimal(activity)}}),
                       kForm);
}

// Takes the id of the activity, as LikeActivity does, not the id of a like. LikeActivity sends it
// in the form body, while here it moves into the path because a DELETE carries no payload.
QNetworkReply* NetworkManager::CancelLikeActivity(int activity)
{
    return SendRequest(ApiUrl(endpoint::kActivityLike, IdPath(activity)), kDelete, QJsonValue(), kForm);
}

QNetworkReply* NetworkManager::GetCommentList(int activity, int page)
{
    return SendRequest(ApiUrl(endpoint::kActivityComment), kGet,
                       Texts({{"activity", Decimal(activity)}, {"page", Decimal(page)}}), kForm);
}

QNetworkReply* NetworkManager::GetCommentInfo(int comment)
{
    return SendRequest(ApiUrl(endpoint::kActivityComment, IdPath(comment)), kGet, QJsonValue(), kForm);
}

// Sent as JSON rather than as a form because the ids are numbers and the mentions are added to the
// same object.
QNetworkReply* NetworkManager::PostComment(VLComment comment)
{
    QJsonObject object;
    object.insert(QStringLiteral("activity"), comment.activity);
    object.insert(QStringLiteral("comment"), comment.comment);
    // Zero stands for "no target", and the key is then left out instead of being sent as 0. A
    // target of 42 adds "target": 42 to the body.
    if (comment.target != 0)
        object.insert(QStringLiteral("target"), comment.target);
    payload::AddMentions(object, comment.at_all, comment.at_list);
    return SendRequest(ApiUrl(endpoint::kActivityComment), kPost, object, kJson);
}

QNetworkReply* NetworkManager::DeleteComment(int comment)
{
    return SendRequest(ApiUrl(endpoint::kActivityComment, IdPath(comment)), kDelete, QJsonValue(), kForm);
}

// Sends the shared keys alone. Images, files or a video set in the activity are not sent; each of
// them needs its own post method.
QNetworkReply* NetworkManager::PostDefaultActivity(VLActivity activity)
{
    return SendRequest(ApiUrl(endpoint::kActivityNewDefault), kPost, ActivityBase(activity), kJson);
}

// Describes the images by checksum and resolution and sends no image data. Files and video in the
// same activity are left out.
QNetworkReply* NetworkManager::PostImageActivity(VLActivity activity)
{
    QJsonObject object = ActivityBase(activity);
    // The array follows the order of the list, and each entry also carries the image's own
    // sequence number, which is copied and not recomputed from the position. An empty list still
    // produces "images": [].
    QJsonArray images;
    for (const VLImage& image : activity.images) {
        images.append(QJsonObject{{QStringLiteral("sequence"), image.sequence},
                                  {QStringLiteral("checksum"), image.checksum},
                                  {QStringLiteral("resolution"), image.resolution}});
    }
    object.insert(QStringLiteral("images"), images);
    return SendRequest(ApiUrl(endpoint::kActivityNewWithImage), kPost, object, kJson);
}

// Sends metadata, not file contents. The domain and key are read from each file's
// upload_parameter, so these must be filled in before the call; they are not checked here.
QNetworkReply* NetworkManager::PostFileActivity(VLActivity activity)
{
    QJsonObject object = ActivityBase(activity);
    QJsonArray files;
    // Each file becomes one entry, duplicates included, with its sequence copied as it stands.
    // Reordering the list therefore does not renumber the files.
    for (const VLFile& file : activity.files) {
        files.append(QJsonObject{{QStringLiteral("name"), file.name},
                                 {QStringLiteral("size"), file.size},
                                 {QStringLiteral("sequence"), file.sequence},
                                 {QStringLiteral("domain"), file.upload_parameter.domain},
                                 {QStringLiteral("key"), file.upload_parameter.key},
                                 {QStringLiteral("checksum"), file.checksum}});
    }
    object.insert(QStringLiteral("files"), files);
    return SendRequest(ApiUrl(endpoint::kActivityNewWithFile), kPost, object, kJson);
}

QNetworkReply* NetworkManager::PostVideoActivity(VLActivity activity)
{
    QJsonObject object = ActivityBase(activity);
    // The reference points into the by-value parameter, which lives until the method returns, so
    // the video is not copied again. An activity has one video, hence a single JSON object without
    // a sequence number, unlike the arrays for images and files.
    const VLMultimedia& video = activity.video;
    object.insert(QStringLiteral("video"),
                  QJsonObject{{QStringLiteral("size"), video.size},
                              {QStringLiteral("time_len"), video.time_len},
                              {QStringLiteral("domain"), video.upload_parameter.domain},
                              {QStringLiteral("key"), video.upload_parameter.key},
                              {QStringLiteral("checksum"), video.checksum}});
    return SendRequest(ApiUrl(endpoint::kActivityNewWithVideo), kPost, object, kJson);
}

// Repeats the keys of ActivityBase by hand because a VLMeeting is not a VLActivity. A new key
// common to all posts has to be added here and in PostSurveyActivity too. The meeting's name is
// sent as "meeting_name".
QNetworkReply* NetworkManager::PostMeetingActivity(const VLMeeting& meeting)
{
    QJsonObject object;
    object.insert(QStringLiteral("group"), meeting.group);
    object.insert(QStringLiteral("words"), meeting.words);
    object.insert(QStringLiteral("meeting_name"), meeting.name);
    payload::AddMentions(object, meeting.at_all, meeting.at_list);
    return SendRequest(ApiUrl(endpoint::kActivityNewWithMeeting), kPost, object, kJson);
}

// Builds the body from the inside out: file and detail first, then the survey object that holds
// both, while circle, text and mentions stay at the top level. The text goes out as "words", the
// key the other posts use.
QNetworkReply* NetworkManager::PostSurveyActivity(const VLReport& report)
{
    // Like the entries of PostFileActivity but without a sequence, since a report has one file.
    // Its upload parameters must be filled in before the call.
    const QJsonObject file{{QStringLiteral("name"), report.file.name},
                           {QStringLiteral("size"), report.file.size},
                           {QStringLiteral("domain"), report.file.upload_parameter.domain},
                           {QStringLiteral("key"), report.file.upload_parameter.key},
                           {QStringLiteral("checksum"), report.file.checksum}};
    // The three detail flags are numbers, not JSON booleans.
    const QJsonObject detail{{QStringLiteral("status"), report.status},
                             {QStringLiteral("allowBullet"), report.allowBullet ? 1 : 0},
                             {QStringLiteral("withVoice"), report.withVoice ? 1 : 0},
                             {QStringLiteral("allowPreview"), report.allowPreview ? 1 : 0},
                             {QStringLiteral("pageCount"), report.pageCount},
                             {QStringLiteral("hiddenSlides"), report.hiddenSlides}};
    // By now the flags in detail are converted: allowBullet true and withVoice false have become 1
    // and 0. Both inner objects are copied into the survey as values.
    QJsonObject object;
    object.insert(QStringLiteral("words"), report.text);
    object.insert(QStringLiteral("group"), report.group);
    payload::AddMentions(object, report.at_all, report.at_list);
    object.insert(QStringLiteral("survey"), QJsonObject{{QStringLiteral("type"), 0},
                                                        {QStringLiteral("accept_tip"), report.accept_tip},
                                                        {QStringLiteral("file"), file},
                                                        {QStringLiteral("detail"), detail}});
    return SendRequest(ApiUrl(endpoint::kActivityNewWithSurvey), kPost, object, kJson);
}

// The flag is fixed to true, so this method can publish but not withdraw. It needs kJson to send a
// real boolean.
QNetworkReply* NetworkManager::MarkPublished(int activity)
{
    return SendRequest(ApiUrl(endpoint::kActivityMarkPublished, IdPath(activity)), kPut,
                       QJsonObject{{QStringLiteral("published"), true}}, kJson);
}

QNetworkReply* NetworkManager::GetMeetingJoinInfo(int activity, int group)
{
    return SendRequest(ApiUrl(endpoint::kActivityJoinMeeting), kGet,
                       Texts({{"activity", Decimal(activity)}, {"group", Decimal(group)}}), kForm);
}
