/*
 * Keeps one in-memory user record in step with its saved copy in the settings and the secret
 * store. Each function that changes the user builds a RecordChange, which alters the record under
 * the lock, and then writes the affected keys without holding it. Reading goes through
 * GetCurrentUserInfo, which falls back to LoadCurrentUserInfo while the id is 0. A load builds its
 * result aside and publishes it only if the generation counter and the count of running changes
 * show that no change overlapped it.
 */
#include "CurrentUserInfo.h"

#include "common/Logging.h"
#include "common/constants/AppConstants.h"
#include "model/JsonRead.h"
#include "session/SecretStore.h"

#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>

namespace {

const QString kGroup = QStringLiteral("userinfo");
const QString kId = QStringLiteral("id");
const QString kNickname = QStringLiteral("nickname");
const QString kNotifySocialMsg = QStringLiteral("notify_social_msg");
const QString kPhone = QStringLiteral("phone");
const QString kPortraitQc = QStringLiteral("portrait_qc");
const QString kPrivacy = QStringLiteral("privacy");
const QString kSessionid = QStringLiteral("sessionid");
const QString kCsrftoken = QStringLiteral("csrftoken");
const QString kExpirationDate = QStringLiteral("expiration_date");
const QString kOrganization = QStringLiteral("organization");
const QString kOrgMember = QStringLiteral("org_member");

// The process-wide record of the logged-in user, copied as a whole under the lock.
// The process-wide record of the logged-in user, copied as a whole under the
// lock. A change sets the record at once and then writes the settings key by
// key; a load on another thread that overlaps a change is dropped, so it never
// puts a half-written group into the record.
QMutex current_lock;
VLUserInfo current_user_info;
// Raised when a change begins, when it ends and when a load is published. A load compares it with
// the value it noted before reading.
quint64 current_generation = 0;
// A count rather than a flag, because changes may overlap: with two running, the end of the first
// leaves 1, and loads are still held off.
int active_changes = 0;

// Marks the span of one change, from altering the record to the end of the settings writes.
// Callers declare it before their UserInfoSettings, so the settings object is destroyed first and
// the change still counts as running until then.
class RecordChange {
public:
    // The callable runs while current_lock is held. QMutex is not recursive by default, so the
    // callable must not call anything here that takes the lock, such as GetCurrentUserInfo.
    template <typename Change>
    explicit RecordChange(Change change)
    {
        QMutexLocker locker(&current_lock);
        ++current_generation;
        ++active_changes;
        change(current_user_info);
        // This snapshot lets the caller write settings from a consistent record after the lock is
        // released.
        record_ = current_user_info;
    }
    ~RecordChange()
    {
        QMutexLocker locker(&current_lock);
        ++current_generation;
        --active_changes;
    }
    RecordChange(const RecordChange&) = delete;
    RecordChange& operator=(const RecordChange&) = delete;

    const VLUserInfo& Record() const { return record_; }

private:
    VLUserInfo record_;
};

// The application's own settings (the names start-up gives the application).
class UserInfoSettings : public QSettings {
public:
    UserInfoSettings()
        : QSettings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kApplicationName)
    {
        beginGroup(kGroup);
    }
};

// Takes the stored value as it is when it already has the record type, otherwise tries a QVariant
// conversion on a copy. A missing or unconvertible value gives a default-constructed record.
template <typename Record>
Record ReadRecord(const QVariant& value)
{
    if (value.userType() == qMetaTypeId<Record>())
        return value.value<Record>();
    QVariant converted = value;
    if (converted.isValid() && converted.convert(qMetaTypeId<Record>()))
        return converted.value<Record>();
    return Record();
}

}  // namespace

VLUserInfo GetCurrentUserInfo()
{
    // The id is tested in a scope of its own, since LoadCurrentUserInfo takes the same lock and
    // would deadlock if it were still held here.
    bool nobody = false;
    {
        QMutexLocker locker(&current_lock);
        nobody = current_user_info.id == 0;
    }
    if (nobody)
        LoadCurrentUserInfo();
    QMutexLocker locker(&current_lock);
    return current_user_info;
}

void LoadCurrentUserInfo()
{
    {
        // Opened without beginGroup, because childGroups lists groups relative to the current one
        // and the user group is visible only from the root.
        QSettings root(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kApplicationName);
        if (!root.childGroups().contains(kGroup))
            return;
    }
    // Noted before the first value is read, so that a change starting during the reads is noticed.
    quint64 generation = 0;
    {
        QMutexLocker locker(&current_lock);
        generation = current_generation;
    }
    UserInfoSettings settings;
    VLUserInfo info;
    info.id = settings.value(kId).toInt();
    info.nickname = settings.value(kNickname).toString();
    info.notify_social_msg = settings.value(kNotifySocialMsg).toBool();
    info.phone = settings.value(kPhone).toString();
    info.portrait_qc = settings.value(kPortraitQc).toString();
    info.privacy = settings.value(kPrivacy).toInt();
    info.sessionid = secret_store::Read(settings, kSessionid).toString();
    info.csrftoken = secret_store::Read(settings, kCsrftoken).toString();
    info.expiration_date = settings.value(kExpirationDate).toDateTime();
    info.SetOrganization(ReadRecord<VLOrganization>(settings.value(kOrganization)));
    info.SetOrgMember(ReadRecord<VLOrgMember>(settings.value(kOrgMember)));

    QMutexLocker locker(&current_lock);
    // Suppose 4 was noted. A change that starts and ends meanwhile leaves 6, so the load is
    // dropped. If the change had already begun, 5 was noted: it either ends and makes 6, or is
    // still running and active_changes is 1.
    if (generation == current_generation && active_changes == 0) {
        // Publishing counts as a step too, so another load that noted the earlier value is dropped
        // instead of overwriting this one.
        ++current_generation;
        current_user_info = info;
    }
}

// An empty array returns before any change starts, leaving record and settings as they were. The
// membership is built from the whole first element, while user and organization are objects nested
// in it.
void SaveCurrentUserInfo(const QJsonArray& organisations)
{
    if (organisations.isEmpty())
        return;
    const QJsonObject element = organisations.first().toObject();
    const QJsonObject user = json::ReadObject(element.value(QLatin1String("user")));
    const VLOrganization organization(json::ReadObject(element.value(QLatin1String("organization"))));
    const VLOrgMember member(element);

    const RecordChange change([&](VLUserInfo& info) {
        info.id = json::ReadInt(user.value(QLatin1String("id")));
        info.nickname = json::ReadString(user.value(QLatin1String("nickname")));
        info.notify_social_msg = json::ReadBool(user.value(QLatin1String("notify_social_msg")));
        info.phone = json::ReadString(user.value(QLatin1String("phone")));
        info.portrait = json::ReadString(user.value(QLatin1String("portrait")));
        info.portrait_qc = json::ReadString(user.value(QLatin1String("portrait_qc")));
        info.privacy = json::ReadInt(user.value(QLatin1String("privacy")));
        info.realname = json::ReadString(user.value(QLatin1String("realname")));
        info.SetOrganization(organization);
        info.SetOrgMember(member);
    });
    // The values come from the snapshot, not the shared record, so no lock is needed during the
    // writes.
    const VLUserInfo& info = change.Record();
    UserInfoSettings settings;
    settings.setValue(kId, info.id);
    settings.setValue(kNickname, info.nickname);
    settings.setValue(kNotifySocialMsg, info.notify_social_msg);
    settings.setValue(kPhone, info.phone);
    settings.setValue(kPortraitQc, info.portrait_qc);
    settings.setValue(kPrivacy, info.privacy);
    settings.setValue(kOrganization, QVariant::fromValue(info.organization));
    settings.setValue(kOrgMember, QVariant::fromValue(info.org_member));
}

// Handles the two known cookie names and ignores others. Each match is a separate change that ends
// with its branch, and if a name occurs twice the later cookie wins. Only the sessionid cookie
// sets the expiration date here.
void SaveSessionCookies(const QList<QNetworkCookie>& cookies)
{
    for (const QNetworkCookie& cookie : cookies) {
        const QString value = QString::fromUtf8(cookie.value());
        if (cookie.name() == "csrftoken") {
            const RecordChange change([&](VLUserInfo& info) { info.csrftoken = value; });
            UserInfoSettings settings;
            secret_store::Write(settings, kCsrftoken, value);
        } else if (cookie.name() == "sessionid") {
            const RecordChange change([&](VLUserInfo& info) {
                info.sessionid = value;
                info.expiration_date = cookie.expirationDate();
            });
            UserInfoSettings settings;
            secret_store::Write(settings, kSessionid, value);
            settings.setValue(kExpirationDate, cookie.expirationDate());
        }
    }
}

// Unlike the csrftoken branch of SaveSessionCookies, this also replaces the expiration date, the
// same field and key the sessionid cookie fills.
void SaveCsrftokenCookie(const QNetworkCookie& cookie)
{
    const RecordChange change([&](VLUserInfo& info) {
        info.csrftoken = QString::fromUtf8(cookie.value());
        info.expiration_date = cookie.expirationDate();
    });
    UserInfoSettings settings;
    secret_store::Write(settings, kCsrftoken, cookie.value());
    settings.setValue(kExpirationDate, cookie.expirationDate());
}

// Leaves the expiration date as it was, since a bare id carries none.
void SaveSessionid(const QString& sessionid)
{
    const RecordChange change([&](VLUserInfo& info) { info.sessionid = sessionid; });
    UserInfoSettings settings;
    secret_store::Write(settings, kSessionid, sessionid);
}

// Membership and organization are replaced in one change, so a reader of the record cannot see the
// new one paired with the old other.
void SwitchCurrentUserOrganization(const VLOrgMember& member, const VLOrganization& organization)
{
    const RecordChange change([&](VLUserInfo& info) {
        info.SetOrgMember(member);
        info.SetOrganization(organization);
    });
    UserInfoSettings settings;
    settings.setValue(kOrganization, QVariant::fromValue(organization));
    settings.setValue(kOrgMember, QVariant::fromValue(member));
}

// Replaces the organization alone; the membership stays untouched in both the record and the
// settings.
void UpdateCurrentUserOrganization(const VLOrganization& organization)
{
    const RecordChange change([&](VLUserInfo& info) { info.SetOrganization(organization); });
    UserInfoSettings settings;
    settings.setValue(kOrganization, QVariant::fromValue(organization));
    qCDebug(lcLogin) << "UpdateCurrentUserOrganization: portrait_qc" << organization.portrait_qc;
}

// The kept organization key means the group still exists afterwards, so a later load can run and
// bring that organization back into the record while the id stays 0.
void ClearCurrentUserInfo()
{
    const RecordChange change([](VLUserInfo& info) { info = VLUserInfo(); });
    UserInfoSettings settings;
    // The key list is taken before the loop, so removing entries does not disturb the iteration.
    const QStringList keys = settings.childKeys();
    for (const QString& key : keys) {
        // The secrets go below, together with their copy in the secret store.
        if (key != kOrganization && key != kSessionid && key != kCsrftoken)
            settings.remove(key);
    }
    secret_store::Remove(settings, kSessionid);
    secret_store::Remove(settings, kCsrftoken);
}
