#pragma once

#include "BoundedAccessManager.h"
#include "model/VLActivity.h"
#include "model/VLComment.h"
#include "model/VLMediaRecords.h"
#include "model/VLReport.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QNetworkCookie>
#include <QNetworkRequest>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVector>

class QNetworkReply;
struct VLUserInfo;

// The single client of the API server. Every request method returns the reply
// to which the caller connects its own slot; HandleError sees every finished
// reply first, logs failures and releases failed replies (deferred, so the
// caller's slot still reads them). The caller's slot releases its reply too,
// success and failure alike, through ReplyRelease (network/ReplyRelease.h).
// GUI thread only.
class NetworkManager : public QObject {
    Q_OBJECT

public:
    enum Method { kGet = 0, kPost = 1, kPut = 2, kDelete = 3 };
    enum Encoding { kForm = 0, kJson = 1 };

    static NetworkManager* instance();
    ~NetworkManager() override;

    // The common sender. GET puts a non-empty object payload into the query
    // (replacing the URL's own); POST and PUT send it as a form or JSON body;
    // DELETE ignores it. Null for a method code outside 0 to 3.
    QNetworkReply* SendRequest(QUrl url, int method, QJsonValue data, int encoding);
    QNetworkRequest CreateRequest(QUrl url) const;

    static QNetworkCookie CreateCookie(const QString& name, const QString& value, const QDateTime& expiry,
                                       const QString& domain, const QString& path);
    QList<QNetworkCookie> GetCookies() const;  // the jar's cookies for the API root
    QNetworkCookie GetCsrftokenCookie() const;
    void SetSessionCookies(const VLUserInfo& info);
    void SetSessionidCookie(const QString& sessionid);

    // Session and account.
    QNetworkReply* GetCsrftoken();
    QNetworkReply* AccountLogin(QString username, QString password);
    // Follows the redirect target of a login: only https URLs of the API
    // server are fetched; any other URL gets a reply that fails at once.
    QNetworkReply* GetUrl(QUrl url);
    QNetworkReply* Logout();
    QNetworkReply* GetQrcodeLoginId();
    QNetworkReply* CheckLoginState(QString id);
    QNetworkReply* GetRealUsername(QString inputUsername);
    QNetworkReply* CheckPhoneRegisteredState(QString phone);
    QNetworkReply* CheckEmailRegisteredState(QString email);
    QNetworkReply* GetPhoneVerifyCode(QString type, QString identifier, QString app);
    QNetworkReply* GetEmailVerifyCode(QString type, QString identifier, QString app);
    QNetworkReply* CheckVerifyCode(QString type, QString identifier, QString code);
    QNetworkReply* PhoneUserRegister(QString phone, QString nickname, QString password);
    QNetworkReply* EmailUserRegister(QString email, QString nickname, QString institution, QString password);
    QNetworkReply* ResetPhoneUserPassword(QString phone, QString password);
    QNetworkReply* ResetEmailUserPassword(QString email, QString password);
    QNetworkReply* GetUserInfo(int user);
    QNetworkReply* GetMyFriendList();

    // Organisations and their members.
    QNetworkReply* GetMyOrgList();
    QNetworkReply* UpdateOrgMemberLastAccess(int organization);
    QNetworkReply* CreateOrganization(QString name, QString name_abbr, QString name_abbr_en);
    QNetworkReply* UpdateOrgInfo(int organization, QString name, QString name_abbr, QString name_abbr_en);
    QNetworkReply* CheckOrgNameAbbrEnUsed(QString name_abbr_en);
    QNetworkReply* UpdateOrgPortrait(int org_id, QString key, QString domain);
    QNetworkReply* GetOrgMemberList(int organization);
    QNetworkReply* SetOrgMemberType(qint64 member, qint64 organization, bool admin);
    QNetworkReply* RemoveOrgMember(int organization, int member);
    QNetworkReply* GetOrgGroupList(int organization);
    QNetworkReply* CreateOrgGroup(qint64 organization, QString name, QString description, bool visible,
                                  quint8 join_mode);
    // (name, phone) pairs, sent in the given order; two people of the same
    // name stay two entries.
    QNetworkReply* BatchImportOrgMember(const QVector<QPair<QString, QString>>& members, int organization,
                                        int group);
    QNetworkReply* GetOrgMemberInfoByPhone(QStringList phones);

    // Circles.
    QNetworkReply* GetMyFavoList();
    QNetworkReply* QuitGroup(int group);
    QNetworkReply* CreateGroup(QString name, QString description, bool visible, quint8 join_mode, int mode);
    QNetworkReply* GetGroupDetailInfo(int group);
    QNetworkReply* GetMyGroupRole(int group);
    QNetworkReply* GetGroupMemberList(int group);
    QNetworkReply* GetGroupMemberListByPage(int group, int page);
    QNetworkReply* InviteGroupMemberList(int group, QVector<int> members);
    QNetworkReply* RemoveGroupMember(QVector<int> members);

    // Activities, likes and comments.
    QNetworkReply* GetActivityList(int group, int page);
    QNetworkReply* GetActivityInfo(int activity);
    QNetworkReply* DeleteActivity(int activity);
    QNetworkReply* SearchActivity(int group, QString keyword, int page);
    QNetworkReply* GetActivityAtList(int group);
    QNetworkReply* LikeActivity(int activity);
    QNetworkReply* CancelLikeActivity(int activity);
    QNetworkReply* GetCommentList(int activity, int page);
    QNetworkReply* GetCommentInfo(int comment);
    QNetworkReply* PostComment(VLComment comment);
    QNetworkReply* DeleteComment(int comment);
    QNetworkReply* PostDefaultActivity(VLActivity activity);
    QNetworkReply* PostImageActivity(VLActivity activity);
    QNetworkReply* PostFileActivity(VLActivity activity);
    QNetworkReply* PostVideoActivity(VLActivity activity);
    QNetworkReply* PostMeetingActivity(const VLMeeting& meeting);
    QNetworkReply* PostSurveyActivity(const VLReport& report);
    QNetworkReply* MarkPublished(int activity);
    QNetworkReply* GetMeetingJoinInfo(int activity, int group);

    // Live reports, pre-posted reports and voice discussion.
    QNetworkReply* BeginReportLive(qint64 survey);
    QNetworkReply* EndReportLive(qint64 survey);
    QNetworkReply* GetAudioStreamAddress(qint64 activity);
    QNetworkReply* GetActivityReportInfo(int activityId, int fileId);
    QNetworkReply* GetChannelTokenList(int activityId, int fileId);
    QNetworkReply* GetUserPrepostReportList(int userId);
    QNetworkReply* GetPrepostActivityList(int userId, int groupId);
    QNetworkReply* SwitchToDiscussMode(int activityId, int fileId);
    QNetworkReply* CloseChannel(int activityId);
    QNetworkReply* ApproveSpeak(QString activityId, QString userId, int flag);
    QNetworkReply* RemoveSpeak(QString activityId, QString userId, int flag);

    // Group events.
    QNetworkReply* GetGroupEvent(int group);
    QNetworkReply* CreateOrUpdateGroupEvent(QJsonObject event, int group);
    QNetworkReply* GetGroupEventBasicInfo(int group);
    QNetworkReply* CheckGroupEventAbbrUsed(QString abbr);
    QNetworkReply* GetGroupEventRegisterInfoList(int event, int group);
    QNetworkReply* UpdateGroupEventRegisterInfo(QJsonObject info, int group);
    QNetworkReply* DeleteGroupEventRegisterInfo(int group, QVector<int> ids);

    // Upload ticket.
    QNetworkReply* GetQiniuUploadParameter(QString checksum, QString type, QString extra);

private slots:
    void HandleError(QNetworkReply* reply);

private:
    NetworkManager();
    bool IsApiOrigin(const QUrl& url) const;
    QNetworkReply* RefuseRequest(const QUrl& url);

    BoundedAccessManager access_manager_;
};
