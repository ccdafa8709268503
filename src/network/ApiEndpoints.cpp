/*
 * Holds the text of each API path and joins a path to the server's root. Callers pass one of the
 * constants to ApiUrl, with an id or a query as the suffix where the endpoint takes one. Including
 * the header matters for more than ApiUrl: a const array at namespace scope is private to its
 * source file unless an extern declaration was seen first, so without it the constants would not
 * link. The arrays are constant data, ready before any static object is constructed.
 */
#include "ApiEndpoints.h"

#include "common/ServerSettings.h"

namespace endpoint {

// Paths end in "/" (kQrcodeLogin aside), so a suffix such as "12/" is appended without a
// separator.
const char kApiAuthLogin[] = "api-auth/login/";
const char kApiAuthLogout[] = "api-auth/logout/";
const char kActivityAtList[] = "kqactivity-at-list/";
const char kActivityComment[] = "kqactivity-comment/";
const char kActivityJoinMeeting[] = "kqactivity-join-meeting/";
const char kActivityLike[] = "kqactivity-like/";
const char kActivityList[] = "kqactivity-list/";
const char kActivityMarkPublished[] = "kqactivity-mark-published/";
const char kActivityNewDefault[] = "kqactivity-new-default/";
const char kActivityNewWithFile[] = "kqactivity-new-with-file/";
const char kActivityNewWithImage[] = "kqactivity-new-with-image/";
const char kActivityNewWithMeeting[] = "kqactivity-new-with-meeting/";
const char kActivityNewWithSurvey[] = "kqactivity-new-with-survey/";
const char kActivityNewWithVideo[] = "kqactivity-new-with-video/";
const char kActivityQuery[] = "kqactivity-query/";
const char kEmailRegisteredCheck[] = "kqemail-registered-check/";
const char kEmailVerifyGen[] = "kqemailverify-gen/";
const char kFriendMine[] = "kqfriend-mine/";
const char kGetAliyunLivePushSource[] = "kqget-aliyun-live-push-source/";
const char kGetRealUsername[] = "kqget-real-username/";
const char kGroupEdit[] = "kqgroup-edit/";
const char kGroupEventAbbrUsedCheck[] = "kqgroup-event-abbr-used-check/";
const char kGroupEventBasicInfo[] = "kqgroup-event-basic-info/";
const char kGroupEventRegisterInfoList[] = "kqgroup-event-register-info-list/";
const char kGroupEventRegisterInfo[] = "kqgroup-event-register-info/";
// Equals kGroupEventRegisterInfo followed by "delete/"; an id given as suffix therefore comes
// after "delete/", not before it.
const char kGroupEventRegisterInfoDelete[] = "kqgroup-event-register-info/delete/";
const char kGroupEvent[] = "kqgroup-event/";
const char kGroupMemberDeleteBulk[] = "kqgroup-member-delete-bulk/";
const char kGroupMemberInvite[] = "kqgroup-member-invite/";
const char kGroupMembers[] = "kqgroup-members/";
const char kGroupMyRole[] = "kqgroup-my-role/";
const char kGroup[] = "kqgroup/";
// The version is part of the path, so this and kMyFavo are two separate endpoints.
const char kMyFavoV170[] = "kqmyfavo-v1.7.0/";
const char kMyFavo[] = "kqmyfavo/";
const char kOrgBatchMemberCreateJoin[] = "kqorg-batch-member-create-join/";
const char kOrgGroupEdit[] = "kqorg-group-edit/";
const char kOrgGroup[] = "kqorg-group/";
const char kOrgMineOrganization[] = "kqorg-mine-organization/";
const char kOrgNameAbbrEnUsedCheck[] = "kqorg-name-abbr-en-used-check/";
const char kOrgOrganizationNormal[] = "kqorg-organization-normal/";
const char kOrgPortraitEdit[] = "kqorg-portrait-edit/";
const char kOrgUser[] = "kqorg-user/";
const char kPhoneRegisteredCheck[] = "kqphone-registered-check/";
const char kQcUploadRequest[] = "kqqc-upload-request/";
const char kQrcodeLoginState[] = "kqqrcode-login-state/";
// The query is already here: a suffix would extend its value, and a GET sent by
// NetworkManager::SendRequest with pairs replaces it whole.
const char kQrcodeLogin[] = "kqqrcode-login/?client_type=HUV";
const char kSurveySwitchToLive[] = "kqsurvey-switch-to-live/";
const char kSurveySwitchToOff[] = "kqsurvey-switch-to-off/";
const char kUserBrief[] = "kquser-brief/";
const char kUserEmailPasswordReset[] = "kquser-email-password-reset/";
const char kUserEmailRegister[] = "kquser-email-register/";
const char kUserPasswordReset[] = "kquser-password-reset/";
const char kUserQueryByPhone[] = "kquser-query-by-phone/";
const char kUserRegister[] = "kquser-register/";
const char kVerifyGen[] = "kqverify-gen/";
const char kVerify[] = "kqverify/";
const char kEduApproveSpeak[] = "vledu/approveSpeak/";
const char kEduCloseChannel[] = "vledu/closeChannel/";
const char kEduGetActivityInfo[] = "vledu/getActivityInfo/";
const char kEduGetChannelTokenList[] = "vledu/getChannelTokenList/";
const char kEduQueryActivityInfoByUser[] = "vledu/queryActivityInfoByUser/";
const char kEduQueryActivityInfoByUserInGroup[] = "vledu/queryActivityInfoByUserInGroup/";
const char kEduRemoveSpeak[] = "vledu/removeSpeak/";
const char kEduSwitchToDiscussMode[] = "vledu/switchToDiscussMode/";

// The three parts are joined as they are and then parsed: "kqgroup/" and "12/" end the URL in
// "kqgroup/12/", and a "?" in the suffix starts the query. The root is asked for at each call, not
// kept.
QUrl ApiUrl(const char* path, const QString& suffix)
{
    return QUrl(ServerSettings::instance().ApiRoot() + QLatin1String(path) + suffix);
}

}  // namespace endpoint
