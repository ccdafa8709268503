/*
 * Gives the rest of the program the API's request paths by name, and ApiUrl to turn one into a
 * full URL. The constants are only declared here; their text is in ApiEndpoints.cpp, so changing a
 * path recompiles that file alone. A new endpoint needs a line in both files, and a declaration
 * without its definition fails when the program is linked, once something uses it.
 * NetworkManager::SendRequest takes such a URL along with the method and data.
 */
#pragma once

#include <QString>
#include <QUrl>

// Paths of the API endpoints under the API root (ServerSettings::ApiRoot,
// which ends in "/"; no path begins with one). The QR-code login path
// carries its fixed query.
namespace endpoint {

// The arrays have no length here, so sizeof does not compile on them; they convert to the pointer
// that ApiUrl takes.
extern const char kApiAuthLogin[];
extern const char kApiAuthLogout[];
extern const char kActivityAtList[];
extern const char kActivityComment[];
extern const char kActivityJoinMeeting[];
extern const char kActivityLike[];
extern const char kActivityList[];
extern const char kActivityMarkPublished[];
extern const char kActivityNewDefault[];
extern const char kActivityNewWithFile[];
extern const char kActivityNewWithImage[];
extern const char kActivityNewWithMeeting[];
extern const char kActivityNewWithSurvey[];
extern const char kActivityNewWithVideo[];
extern const char kActivityQuery[];
extern const char kEmailRegisteredCheck[];
extern const char kEmailVerifyGen[];
extern const char kFriendMine[];
extern const char kGetAliyunLivePushSource[];
extern const char kGetRealUsername[];
extern const char kGroupEdit[];
extern const char kGroupEventAbbrUsedCheck[];
extern const char kGroupEventBasicInfo[];
// Not kGroupEventRegisterInfo with a suffix: "-list" belongs to the path segment itself, so ApiUrl
// cannot make one from the other.
extern const char kGroupEventRegisterInfoList[];
extern const char kGroupEventRegisterInfo[];
extern const char kGroupEventRegisterInfoDelete[];
extern const char kGroupEvent[];
extern const char kGroupMemberDeleteBulk[];
extern const char kGroupMemberInvite[];
extern const char kGroupMembers[];
extern const char kGroupMyRole[];
extern const char kGroup[];
extern const char kMyFavoV170[];
extern const char kMyFavo[];
extern const char kOrgBatchMemberCreateJoin[];
extern const char kOrgGroupEdit[];
extern const char kOrgGroup[];
extern const char kOrgMineOrganization[];
extern const char kOrgNameAbbrEnUsedCheck[];
extern const char kOrgOrganizationNormal[];
extern const char kOrgPortraitEdit[];
extern const char kOrgUser[];
extern const char kPhoneRegisteredCheck[];
extern const char kQcUploadRequest[];
extern const char kQrcodeLoginState[];
extern const char kQrcodeLogin[];
extern const char kSurveySwitchToLive[];
extern const char kSurveySwitchToOff[];
extern const char kUserBrief[];
extern const char kUserEmailPasswordReset[];
extern const char kUserEmailRegister[];
extern const char kUserPasswordReset[];
extern const char kUserQueryByPhone[];
extern const char kUserRegister[];
extern const char kVerifyGen[];
extern const char kVerify[];
// This group lies under the common prefix "vledu/", which is written out in each constant.
extern const char kEduApproveSpeak[];
extern const char kEduCloseChannel[];
extern const char kEduGetActivityInfo[];
extern const char kEduGetChannelTokenList[];
extern const char kEduQueryActivityInfoByUser[];
extern const char kEduQueryActivityInfoByUserInGroup[];
extern const char kEduRemoveSpeak[];
extern const char kEduSwitchToDiscussMode[];

// The API root followed by `path` and, when not empty, `suffix` (an id and
// its "/", or a fixed query).
QUrl ApiUrl(const char* path, const QString& suffix = QString());

}  // namespace endpoint
