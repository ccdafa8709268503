/*
 * Drives a table of NetworkManager calls against a local fake server and compares the request that
 * arrives with the one written in the table. Cases() holds the table: each lambda makes one call,
 * and the small builders above it supply the records for posts and comments.
 * EveryRequestMethod_data turns the table into rows that carry just an index; EveryRequestMethod
 * looks the case up, sends it, waits for the reply and inspects the recorded request. The rows
 * share the server in platform_, so its record is cleared before each call.
 */
#include "EndpointCatalogueTest.h"

#include "ClientPlatform.h"
#include "NetworkTestSupport.h"
#include "common/ServerSettings.h"
#include "network/NetworkManager.h"

#include <QNetworkReply>
#include <QRegularExpression>
#include <QTest>

#include <functional>

namespace {

using Send = std::function<QNetworkReply*(NetworkManager*)>;

// One row of the table. Query and body are compared in their encoded form, so key order and
// percent-encoding count: a=1&b=2 does not match b=2&a=1.
struct Case {
    const char* name;
    Send send;
    const char* method;
    const char* path;
    QByteArray query;         // raw, as sent
    QByteArray content_type;  // empty: no Content-Type header
    QByteArray body;          // exact; a pattern when it starts with "^"
};

// These are compared with the whole header value, so a charset suffix added by the client would
// fail the rows that use them.
const QByteArray kForm = "application/x-www-form-urlencoded";
const QByteArray kJson = "application/json";

QByteArray Utf8(const char* text)
{
    return QByteArray(text);
}

// Base record for the activity posts. The expected bodies show how the two arguments interact:
// with at_all false the list is sent even when empty, as "at_list":[] in the file row, and with
// at_all true the key is absent.
VLActivity Activity(bool at_all, QVector<int> at_list)
{
    VLActivity activity;
    activity.group = 9;
    activity.words = QStringLiteral("w");
    activity.at_all = at_all;
    activity.at_list = at_list;
    return activity;
}

// at_all is true although the list holds 1 and 2, so the row fails if the client sends the list
// anyway. The loop yields c1 with 10x20, c2 with 20x20 and c3 with 30x20, and the body must keep
// that order.
VLActivity ImageActivity()
{
    VLActivity activity = Activity(true, {1, 2});
    for (int i = 1; i <= 3; ++i) {
        VLImage image;
        image.sequence = i;
        image.checksum = QStringLiteral("c%1").arg(i);
        image.resolution = QStringLiteral("%1x20").arg(i * 10);
        // Filled in but absent from the expected body, so a client that began to send the url
        // would fail the row.
        image.url = QStringLiteral("not sent");
        activity.images.append(image);
    }
    return activity;
}

VLActivity FileActivity()
{
    VLActivity activity = Activity(false, {});
    VLFile file;
    file.name = QString::fromUtf8("报告.pdf");
    // This is 3 GiB, above the 2147483647 that a signed 32-bit integer can hold. A size narrowed
    // on its way into the JSON would come out as another number.
    file.size = 3221225472LL;
    // Zero is a real position here: the body must contain "sequence":0 and not drop it as an unset
    // value.
    file.sequence = 0;
    file.checksum = QStringLiteral("md5");
    // Of these four values the expected body has just the domain d.cn and the key k. The bucket
    // and the upload token must not appear in the request.
    file.upload_parameter = QiniuUploadParameter(QStringLiteral("bucket"), QStringLiteral("d.cn"),
                                                 QStringLiteral("k"), QStringLiteral("secret-token"));
    activity.files.append(file);
    return activity;
}

// The video is a single member, so the body nests one object under "video" and not an array as for
// images and files. Domain and key leave upload_parameter and stand beside size and time_len in
// that object.
VLActivity VideoActivity()
{
    VLActivity activity = Activity(false, {3});
    activity.video.size = 1048576;
    activity.video.time_len = 30;
    activity.video.checksum = QStringLiteral("vc");
    activity.video.upload_parameter.domain = QStringLiteral("d");
    activity.video.upload_parameter.key = QStringLiteral("vk");
    return activity;
}

// at_all keeps its default, which the expected body shows as false, so the list with 4 is sent.
// The name goes out under "meeting_name", while words keeps its own key.
VLMeeting Meeting()
{
    VLMeeting meeting;
    meeting.group = 9;
    meeting.words = QStringLiteral("w");
    meeting.name = QString::fromUtf8("周会");
    meeting.at_list = {4};
    return meeting;
}

VLReport Report()
{
    VLReport report;
    // Sent under the key "words" at the top level of the body, beside the survey object and not
    // inside it.
    report.text = QStringLiteral("r");
    // Too large for 32 bits, so the row also checks that the group id reaches the body undamaged
    // as 5000000000.
    report.group = 5000000000LL;
    report.at_list = {7};
    // Goes out as the number 0, not as false. allowPreview and withVoice are not set here, yet the
    // row expects 1 for both, so those values come from defaults or from the request method.
    report.allowBullet = false;
    report.status = 1;
    report.pageCount = 12;
    report.hiddenSlides = QStringLiteral("2,3");
    report.file.name = QStringLiteral("s.pdf");
    report.file.size = 2048;
    report.file.checksum = QStringLiteral("pc");
    report.file.upload_parameter.domain = QStringLiteral("d");
    report.file.upload_parameter.key = QStringLiteral("pk");
    return report;
}

// target 0 stands for a comment on the activity itself, and the expected body then has no "target"
// key. A reply passes the id of the other comment, such as 13, which is sent.
VLComment Comment(int target, bool at_all)
{
    VLComment comment;
    comment.activity = 11;
    comment.comment = QString::fromUtf8("好");
    comment.target = target;
    comment.at_all = at_all;
    // With at_all the list is filled, so the row can tell a list that the client leaves out from
    // one that was empty to begin with. Without at_all the empty list must still be sent as [].
    comment.at_list = at_all ? QVector<int>{1} : QVector<int>{};
    return comment;
}

// Returns the one shared table. A request method added to the client needs a row here, and
// variants of one method need distinct names, because the name is what identifies a failing row.
const QVector<Case>& Cases()
{
    using N = NetworkManager;
    // Built on the first call and kept until exit. The lambdas merely store the calls, so nothing
    // is sent while the table is built. Form fields and JSON keys are written in alphabetical
    // order, which is the order expected on the wire.
    static const QVector<Case> cases = {
        // Session and account.
        {"GetCsrftoken", [](N* n) { return n->GetCsrftoken(); }, "GET", "/api-auth/login/", "", "", ""},
        {"AccountLogin",
         [](N* n) {
             // The password holds characters that would break a form body if sent raw: a bare &
             // would end the field and a bare + would be read as a space. Hence & becomes %26, +
             // becomes %2B and the space becomes +. The "next" field is not an argument; the
             // client adds it.
             return n->AccountLogin(QStringLiteral("user@example.com"), QString::fromUtf8("p&ss=w+rd #%中"));
         },
         "POST", "/api-auth/login/", "", kForm,
         "next=%2Fkqorg-mine-organization%2F&password=p%26ss%3Dw%2Brd+%23%25%E4%B8%AD&username=user%"
         "40example.com"},
        {"GetUrl",
         [](N* n) {
             // The address is put together when the row runs, after initTestCase has started the
             // server. The path is appended without a leading slash, so the root has to end with
             // one. The query a=1 must pass through unchanged.
             return n->GetUrl(
                 QUrl(ServerSettings::instance().ApiRoot() + QStringLiteral("kqorg-mine-organization/?a=1")));
         },
         "GET", "/kqorg-mine-organization/", "a=1", "", ""},
        {"Logout", [](N* n) { return n->Logout(); }, "GET", "/api-auth/logout/", "", "", ""},
        {"GetQrcodeLoginId", [](N* n) { return n->GetQrcodeLoginId(); }, "GET", "/kqqrcode-login/",
         "client_type=HUV", "", ""},
        {"CheckLoginState", [](N* n) { return n->CheckLoginState(QStringLiteral("abc-123")); }, "GET",
         "/kqqrcode-login-state/", "id=abc-123", "", ""},
        {"GetRealUsername", [](N* n) { return n->GetRealUsername(QStringLiteral("13800000000")); }, "GET",
         "/kqget-real-username/", "inputUsername=13800000000", "", ""},
        {"CheckPhoneRegisteredState",
         [](N* n) { return n->CheckPhoneRegisteredState(QStringLiteral("138")); }, "GET",
         "/kqphone-registered-check/", "phone=138", "", ""},
        {"CheckEmailRegisteredState",
         [](N* n) { return n->CheckEmailRegisteredState(QStringLiteral("a.b@c.cn")); }, "GET",
         "/kqemail-registered-check/", "email=a.b%40c.cn", "", ""},
        {"GetPhoneVerifyCode",
         [](N* n) {
             // Arguments come as type, identifier, app, but the body lists app, identifier, type.
             // Swapping two arguments would therefore change the values under the keys, not the
             // order.
             return n->GetPhoneVerifyCode(QStringLiteral("register"), QStringLiteral("138"),
                                          QStringLiteral("Velora"));
         },
         "POST", "/kqverify-gen/", "", kForm, "app=Velora&identifier=138&type=register"},
        {"GetEmailVerifyCode",
         [](N* n) {
             // Takes the same fields as the phone variant but has an endpoint of its own. The @ of
             // the address must arrive as %40.
             return n->GetEmailVerifyCode(QStringLiteral("password_reset"), QStringLiteral("a@b.cn"),
                                          QStringLiteral("Velora"));
         },
         "POST", "/kqemailverify-gen/", "", kForm, "app=Velora&identifier=a%40b.cn&type=password_reset"},
        {"CheckVerifyCode",
         [](N* n) {
             // The code is the last argument and the first field of the body. It travels as text,
             // and type and identifier match those used when a code is requested.
             return n->CheckVerifyCode(QStringLiteral("register"), QStringLiteral("138"),
                                       QStringLiteral("123456"));
         },
         "POST", "/kqverify/", "", kForm, "code=123456&identifier=138&type=register"},
        {"PhoneUserRegister",
         [](N* n) {
             // Each Chinese character takes three UTF-8 bytes and so three escapes: the first one
             // becomes %E5%B0%8F. The space in the password becomes +.
             return n->PhoneUserRegister(QStringLiteral("138"), QString::fromUtf8("小明"),
                                         QStringLiteral("secret 1"));
         },
         "POST", "/kquser-register/", "", kForm, "nickname=%E5%B0%8F%E6%98%8E&password=secret+1&phone=138"},
        {"EmailUserRegister",
         [](N* n) {
             // The third argument is sent as "institution", which the phone variant does not have;
             // there the order is phone, nickname, password.
             return n->EmailUserRegister(QStringLiteral("a@b.cn"), QStringLiteral("n"),
                                         QString::fromUtf8("大学"), QStringLiteral("pw"));
         },
         "POST", "/kquser-email-register/", "", kForm,
         "email=a%40b.cn&institution=%E5%A4%A7%E5%AD%A6&nickname=n&password=pw"},
        {"ResetPhoneUserPassword",
         [](N* n) { return n->ResetPhoneUserPassword(QStringLiteral("138"), QStringLiteral("pw")); }, "POST",
         "/kquser-password-reset/", "", kForm, "password=pw&phone=138"},
        {"ResetEmailUserPassword",
         [](N* n) { return n->ResetEmailUserPassword(QStringLiteral("a@b.cn"), QStringLiteral("pw")); },
         "POST", "/kquser-email-password-reset/", "", kForm, "email=a%40b.cn&password=pw"},
        {"GetUserInfo", [](N* n) { return n->GetUserInfo(42); }, "GET", "/kquser-brief/42/", "", "", ""},
        {"GetMyFriendList", [](N* n) { return n->GetMyFriendList(); }, "GET", "/kqfriend-mine/", "", "", ""},

        // Organisations and their members.
        {"GetMyOrgList", [](N* n) { return n->GetMyOrgList(); }, "GET", "/kqorg-mine-organization/", "", "",
         ""},
        {"UpdateOrgMemberLastAccess", [](N* n) { return n->UpdateOrgMemberLastAccess(7); }, "PUT",
         "/kqorg-mine-organization/7/", "", kJson, R"(^\{"last_access":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d"\}$)"},
        {"CreateOrganization",
         [](N* n) {
             // The second argument goes to name_abbr and the third to name_abbr_en. Unlike the
             // form rows, this JSON body carries the Chinese text without percent-encoding.
             return n->CreateOrganization(QString::fromUtf8("数学院"), QString::fromUtf8("简介"),
                                          QStringLiteral("math"));
         },
         "POST", "/kqorg-organization-normal/", "", kJson,
         Utf8(R"({"name":"数学院","name_abbr":"简介","name_abbr_en":"math"})")},
        {"UpdateOrgInfo",
         [](N* n) {
             // The organization id 7 appears in the path alone; the body has just the three texts.
             return n->UpdateOrgInfo(7, QStringLiteral("n"), QStringLiteral("a"), QStringLiteral("e"));
         },
         "PUT", "/kqorg-organization-normal/7/", "", kJson,
         R"({"name":"n","name_abbr":"a","name_abbr_en":"e"})"},
        {"CheckOrgNameAbbrEnUsed",
         [](N* n) { return n->CheckOrgNameAbbrEnUsed(QStringLiteral("math dept")); }, "GET",
         "/kqorg-name-abbr-en-used-check/", "name_abbr_en=math+dept", "", ""},
        {"UpdateOrgPortrait",
         [](N* n) { return n->UpdateOrgPortrait(7, QStringLiteral("k/1.png"), QStringLiteral("img.cn")); },
         "POST", "/kqorg-portrait-edit/", "", kJson, R"({"domain":"img.cn","key":"k/1.png","org_id":7})"},
        {"GetOrgMemberList", [](N* n) { return n->GetOrgMemberList(7); }, "GET", "/kqorg-user/",
         "organization=7", "", ""},
        {"SetOrgMemberType admin", [](N* n) { return n->SetOrgMemberType(5000000000LL, 7, true); }, "PUT",
         "/kqorg-user/5000000000/", "", kJson, R"({"organization":7,"type":2})"},
        {"SetOrgMemberType member", [](N* n) { return n->SetOrgMemberType(5, 3000000000LL, false); }, "PUT",
         "/kqorg-user/5/", "", kJson, R"({"organization":3000000000,"type":3})"},
        {"RemoveOrgMember", [](N* n) { return n->RemoveOrgMember(7, 31); }, "DELETE", "/kqorg-user/31/",
         "organization=7", "", ""},
        {"GetOrgGroupList", [](N* n) { return n->GetOrgGroupList(7); }, "GET", "/kqorg-group/",
         "organization=7", "", ""},
        {"CreateOrgGroup",
         [](N* n) { return n->CreateOrgGroup(7, QString::fromUtf8("圈"), QStringLiteral("d"), true, 2); },
         "POST", "/kqorg-group-edit/", "", kJson,
         Utf8(R"({"description":"d","join_mode":2,"name":"圈","organization":7,"visible":true})")},
        {"BatchImportOrgMember",
         [](N* n) {
             // The same name occurs twice with different phones, and both entries must survive in
             // their given order, which a map keyed by name would not allow. The list becomes JSON
             // text first and is then form-encoded as one field. Of the trailing numbers, 7 is the
             // organization and 70 the group.
             return n->BatchImportOrgMember({{QString::fromUtf8("张三"), QStringLiteral("138")},
                                             {QString::fromUtf8("李四"), QStringLiteral("139")},
                                             {QString::fromUtf8("张三"), QStringLiteral("137")}},
                                            7, 70);
         },
         "POST", "/kqorg-batch-member-create-join/", "", kForm,
         "batch_member=" +
             nettest::FormEncode(QString::fromUtf8(
                 R"([{"name":"张三","phone":"138"},{"name":"李四","phone":"139"},{"name":"张三","phone":"137"}])")) +
             "&group=70&organization=7"},
        {"GetOrgMemberInfoByPhone",
         [](N* n) {
             // The numbers stay JSON strings, so a leading zero or plus sign would not be lost.
             return n->GetOrgMemberInfoByPhone({QStringLiteral("138"), QStringLiteral("139")});
         },
         "POST", "/kquser-query-by-phone/", "", kJson, R"({"phone_list":["138","139"]})"},

        // Circles.
        {"GetMyFavoList", [](N* n) { return n->GetMyFavoList(); }, "GET", "/kqmyfavo-v1.7.0/", "", "", ""},
        {"QuitGroup", [](N* n) { return n->QuitGroup(9); }, "DELETE", "/kqmyfavo/9/", "", "", ""},
        {"CreateGroup",
         [](N* n) { return n->CreateGroup(QString::fromUtf8("圈"), QStringLiteral("d"), false, 1, 2); },
         "POST", "/kqgroup-edit/", "", kJson,
         Utf8(R"({"description":"d","join_mode":1,"mode":2,"name":"圈","type":"default","visible":false})")},
        {"GetGroupDetailInfo", [](N* n) { return n->GetGroupDetailInfo(9); }, "GET", "/kqgroup/9/", "", "",
         ""},
        {"GetMyGroupRole", [](N* n) { return n->GetMyGroupRole(9); }, "GET", "/kqgroup-my-role/", "group=9",
         "", ""},
        {"GetGroupMemberList", [](N* n) { return n->GetGroupMemberList(9); }, "GET", "/kqgroup-members/",
         "group=9&nopage=1", "", ""},
        {"GetGroupMemberListByPage", [](N* n) { return n->GetGroupMemberListByPage(9, 2); }, "GET",
         "/kqgroup-members/", "group=9&page=2", "", ""},
        {"InviteGroupMemberList",
         [](N* n) {
             // The ids are deliberately out of order, and the body must keep 3, 1, 2 unsorted. The
             // next row checks that an empty list still sends "members":[].
             return n->InviteGroupMemberList(9, {3, 1, 2});
         },
         "POST", "/kqgroup-member-invite/", "", kJson, R"({"group":9,"members":[3,1,2]})"},
        {"InviteGroupMemberList empty", [](N* n) { return n->InviteGroupMemberList(9, {}); }, "POST",
         "/kqgroup-member-invite/", "", kJson, R"({"group":9,"members":[]})"},
        {"RemoveGroupMember",
         [](N* n) {
             // Only the member ids are sent, in the given order; this call takes no group.
             return n->RemoveGroupMember({5, 4});
         },
         "POST", "/kqgroup-member-delete-bulk/", "", kJson, R"({"members":[5,4]})"},

        // Activities, likes and comments.
        {"GetActivityList", [](N* n) { return n->GetActivityList(9, 1); }, "GET", "/kqactivity-list/",
         "group=9&page=1&zep_version=2.4.0", "", ""},
        {"GetActivityInfo", [](N* n) { return n->GetActivityInfo(11); }, "GET", "/kqactivity-list/11/", "",
         "", ""},
        {"DeleteActivity", [](N* n) { return n->DeleteActivity(11); }, "DELETE", "/kqactivity-list/11/", "",
         "", ""},
        {"SearchActivity", [](N* n) { return n->SearchActivity(9, QString::fromUtf8("a&b+c 中"), 2); }, "GET",
         "/kqactivity-query/", "group=9&keyword=a%26b%2Bc+%E4%B8%AD&page=2&zep_version=2.4.0", "", ""},
        {"GetActivityAtList", [](N* n) { return n->GetActivityAtList(9); }, "GET", "/kqactivity-at-list/",
         "group=9", "", ""},
        {"LikeActivity", [](N* n) { return n->LikeActivity(11); }, "POST", "/kqactivity-like/", "", kForm,
         "activity=11"},
        {"CancelLikeActivity", [](N* n) { return n->CancelLikeActivity(12); }, "DELETE",
         "/kqactivity-like/12/", "", "", ""},
        {"GetCommentList", [](N* n) { return n->GetCommentList(11, 3); }, "GET", "/kqactivity-comment/",
         "activity=11&page=3", "", ""},
        {"GetCommentInfo", [](N* n) { return n->GetCommentInfo(13); }, "GET", "/kqactivity-comment/13/", "",
         "", ""},
        {"PostComment on the activity", [](N* n) { return n->PostComment(Comment(0, false)); }, "POST",
         "/kqactivity-comment/", "", kJson,
         Utf8(R"({"activity":11,"at_all":false,"at_list":[],"comment":"好"})")},
        {"PostComment reply, everybody", [](N* n) { return n->PostComment(Comment(13, true)); }, "POST",
         "/kqactivity-comment/", "", kJson,
         Utf8(R"({"activity":11,"at_all":true,"comment":"好","target":13})")},
        {"DeleteComment", [](N* n) { return n->DeleteComment(13); }, "DELETE", "/kqactivity-comment/13/", "",
         "", ""},
        {"PostDefaultActivity",
         [](N* n) {
             // With at_all false the ids are listed under at_list. Compare the image row, where
             // at_all is true and the same ids are left out.
             return n->PostDefaultActivity(Activity(false, {1, 2}));
         },
         "POST", "/kqactivity-new-default/", "", kJson,
         R"({"at_all":false,"at_list":[1,2],"group":9,"words":"w"})"},
        {"PostImageActivity", [](N* n) { return n->PostImageActivity(ImageActivity()); }, "POST",
         "/kqactivity-new-with-image/", "", kJson,
         R"({"at_all":true,"group":9,"images":[{"checksum":"c1","resolution":"10x20","sequence":1},)"
         R"({"checksum":"c2","resolution":"20x20","sequence":2},{"checksum":"c3","resolution":"30x20","sequence":3}],)"
         R"("words":"w"})"},
        {"PostFileActivity", [](N* n) { return n->PostFileActivity(FileActivity()); }, "POST",
         "/kqactivity-new-with-file/", "", kJson,
         Utf8(R"({"at_all":false,"at_list":[],"files":[{"checksum":"md5","domain":"d.cn","key":"k",)"
              R"("name":"报告.pdf","sequence":0,"size":3221225472}],"group":9,"words":"w"})")},
        {"PostVideoActivity", [](N* n) { return n->PostVideoActivity(VideoActivity()); }, "POST",
         "/kqactivity-new-with-video/", "", kJson,
         R"({"at_all":false,"at_list":[3],"group":9,"video":{"checksum":"vc","domain":"d","key":"vk",)"
         R"("size":1048576,"time_len":30},"words":"w"})"},
        {"PostMeetingActivity", [](N* n) { return n->PostMeetingActivity(Meeting()); }, "POST",
         "/kqactivity-new-with-meeting/", "", kJson,
         Utf8(R"({"at_all":false,"at_list":[4],"group":9,"meeting_name":"周会","words":"w"})")},
        {"PostSurveyActivity", [](N* n) { return n->PostSurveyActivity(Report()); }, "POST",
         "/kqactivity-new-with-survey/", "", kJson,
         R"({"at_all":false,"at_list":[7],"group":5000000000,"survey":{"accept_tip":true,"detail":{"allowBullet":0,)"
         R"("allowPreview":1,"hiddenSlides":"2,3","pageCount":12,"status":1,"withVoice":1},"file":{"checksum":"pc",)"
         R"("domain":"d","key":"pk","name":"s.pdf","size":2048},"type":0},"words":"r"})"},
        {"MarkPublished", [](N* n) { return n->MarkPublished(11); }, "PUT", "/kqactivity-mark-published/11/",
         "", kJson, R"({"published":true})"},
        {"GetMeetingJoinInfo", [](N* n) { return n->GetMeetingJoinInfo(11, 9); }, "GET",
         "/kqactivity-join-meeting/", "activity=11&group=9", "", ""},

        // Live reports, pre-posted reports and voice discussion.
        {"BeginReportLive", [](N* n) { return n->BeginReportLive(5000000001LL); }, "PUT",
         "/kqsurvey-switch-to-live/5000000001/", "", kJson, R"({"status":1})"},
        {"EndReportLive", [](N* n) { return n->EndReportLive(5000000001LL); }, "PUT",
         "/kqsurvey-switch-to-off/5000000001/", "", kJson, R"({"status":2})"},
        {"GetAudioStreamAddress", [](N* n) { return n->GetAudioStreamAddress(5000000002LL); }, "GET",
         "/kqget-aliyun-live-push-source/", "activity=5000000002", "", ""},
        {"GetActivityReportInfo", [](N* n) { return n->GetActivityReportInfo(11, 21); }, "GET",
         "/vledu/getActivityInfo/", "activityId=11&fileId=21", "", ""},
        {"GetChannelTokenList", [](N* n) { return n->GetChannelTokenList(11, 21); }, "GET",
         "/vledu/getChannelTokenList/", "activityId=11&fileId=21", "", ""},
        {"GetUserPrepostReportList", [](N* n) { return n->GetUserPrepostReportList(42); }, "GET",
         "/vledu/queryActivityInfoByUser/", "userId=42", "", ""},
        {"GetPrepostActivityList", [](N* n) { return n->GetPrepostActivityList(42, 9); }, "GET",
         "/vledu/queryActivityInfoByUserInGroup/", "groupId=9&userId=42", "", ""},
        {"SwitchToDiscussMode", [](N* n) { return n->SwitchToDiscussMode(11, 21); }, "POST",
         "/vledu/switchToDiscussMode/", "", kJson, R"({"activityId":"11","fileId":"21"})"},
        {"CloseChannel", [](N* n) { return n->CloseChannel(11); }, "POST", "/vledu/closeChannel/", "", kJson,
         R"({"activityId":"11"})"},
        {"ApproveSpeak", [](N* n) { return n->ApproveSpeak(QStringLiteral("11"), QStringLiteral("42"), 0); },
         "PUT", "/vledu/approveSpeak/", "", kJson, R"({"activityId":"11","userId":"42"})"},
        {"ApproveSpeak specific",
         [](N* n) { return n->ApproveSpeak(QStringLiteral("11"), QStringLiteral("42"), 1); }, "PUT",
         "/vledu/approveSpeak/", "", kJson, R"({"activityId":"11","specificType":"1","userId":"42"})"},
        {"RemoveSpeak", [](N* n) { return n->RemoveSpeak(QStringLiteral("11"), QStringLiteral("42"), 1); },
         "PUT", "/vledu/removeSpeak/", "", kJson, R"({"activityId":"11","specificType":"1","userId":"42"})"},

        // Group events.
        {"GetGroupEvent", [](N* n) { return n->GetGroupEvent(9); }, "GET", "/kqgroup-event/", "group=9", "",
         ""},
        {"CreateOrUpdateGroupEvent",
         [](N* n) {
             // name is inserted before fee, yet the body starts with fee because QJsonObject keeps
             // its keys sorted. The group travels in the query and is not mixed into the object,
             // and the nested array must arrive intact.
             return n->CreateOrUpdateGroupEvent(QJsonObject{{QStringLiteral("name"), QStringLiteral("e")},
                                                            {QStringLiteral("fee"), QJsonArray{1}}},
                                                9);
         },
         "POST", "/kqgroup-event/", "group=9", kJson, R"({"fee":[1],"name":"e"})"},
        {"GetGroupEventBasicInfo", [](N* n) { return n->GetGroupEventBasicInfo(9); }, "GET",
         "/kqgroup-event-basic-info/", "group=9", "", ""},
        {"CheckGroupEventAbbrUsed",
         [](N* n) { return n->CheckGroupEventAbbrUsed(QStringLiteral("conf 2024")); }, "GET",
         "/kqgroup-event-abbr-used-check/", "abbr=conf+2024", "", ""},
        {"GetGroupEventRegisterInfoList", [](N* n) { return n->GetGroupEventRegisterInfoList(3, 9); }, "GET",
         "/kqgroup-event-register-info-list/", "event=3&group=9", "", ""},
        {"UpdateGroupEventRegisterInfo",
         [](N* n) {
             // The object is passed on as it is, with 5 as a JSON number, and the group again goes
             // into the query.
             return n->UpdateGroupEventRegisterInfo(QJsonObject{{QStringLiteral("id"), 5}}, 9);
         },
         "POST", "/kqgroup-event-register-info/", "group=9", kJson, R"({"id":5})"},
        {"DeleteGroupEventRegisterInfo",
         [](N* n) {
             // Here the group comes first among the arguments. The ids are sent as an array under
             // the singular key "id", and the path has an extra delete/ segment.
             return n->DeleteGroupEventRegisterInfo(9, {5, 6});
         },
         "POST", "/kqgroup-event-register-info/delete/", "group=9", kJson, R"({"id":[5,6]})"},

        // Upload ticket.
        {"GetQiniuUploadParameter",
         [](N* n) {
             // Arguments come as checksum, type, extra, while the query is sorted as checksum,
             // extra, type. The slash in survey/0 must be escaped as %2F and the space in the
             // extra text sent as +.
             return n->GetQiniuUploadParameter(QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"),
                                               QStringLiteral("survey/0"), QStringLiteral("page 1"));
         },
         "GET", "/kqqc-upload-request/",
         "checksum=d41d8cd98f00b204e9800998ecf8427e&extra=page+1&type=survey%2F0", "", ""},
    };
    // The table is static, so the reference and the indexes handed out by the data function stay
    // valid for the whole run.
    return cases;
}

}  // namespace

// Runs before the rows. If no platform comes up, the check fails here and QTest skips the rows, so
// they can use platform_ without testing it for null.
void EndpointCatalogueTest::initTestCase()
{
    platform_ = vltest::StartClientPlatform();
    QVERIFY(platform_);
}

// Ends the platform once the rows are done and does not wait for the test object's destructor. If
// the start failed, the pointer is null and reset does nothing.
void EndpointCatalogueTest::cleanupTestCase()
{
    platform_.reset();
}

// The column holds an index and not the Case itself, since QTest columns need a registered
// metatype and Case is a plain local struct. The row names are taken from the table.
void EndpointCatalogueTest::EveryRequestMethod_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < Cases().size(); ++i)
        QTest::newRow(Cases().at(i).name) << i;
}

void EndpointCatalogueTest::EveryRequestMethod()
{
    QFETCH(int, index);
    const Case& c = Cases().at(index);
    // Removes what earlier rows left on the shared server; without this the count below would
    // include their requests.
    platform_->ClearRequests();

    QNetworkReply* reply = c.send(NetworkManager::instance());
    // The server's record is read only after the exchange has ended. The test itself does not look
    // at the reply's status or content, just at what was sent.
    QVERIFY(nettest::WaitFinished(reply));
    // The reply is the caller's to free. deleteLater puts this off until control is back in the
    // event loop, so signal handlers still running on it are not cut off.
    reply->deleteLater();

    const QList<vltest::ReceivedRequest> requests = platform_->Requests();
    // Exactly one request may arrive. A retry or an extra preparatory call by the client would
    // fail here, before the fields are compared.
    QCOMPARE(requests.size(), 1);
    const vltest::ReceivedRequest& r = requests.first();
    QCOMPARE(r.method, QString::fromLatin1(c.method));
    QCOMPARE(r.path, QString::fromLatin1(c.path));
    // The raw query is used because decoding would hide differences: %2B and + mean different
    // characters, and the search row relies on that.
    QCOMPARE(r.raw_query, QString::fromLatin1(c.query));
    // A missing header gives an empty string, which matches the empty content_type of the GET and
    // DELETE rows.
    QCOMPARE(r.headers.value(QStringLiteral("content-type")).toUtf8(), c.content_type);
    // The caret is free to mark a pattern, since JSON bodies start with a brace and form bodies
    // with a field name. The last-access row needs one because its body contains a timestamp that
    // is not passed in. The received body is printed when the pattern does not match.
    if (c.body.startsWith('^'))
        QVERIFY2(QRegularExpression(QString::fromUtf8(c.body)).match(QString::fromUtf8(r.body)).hasMatch(),
                 r.body.constData());
    else
        QCOMPARE(r.body, c.body);
}
