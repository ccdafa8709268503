/*
 * Checks how the record of the logged-in user moves between memory and the "userinfo" group of the
 * user settings. The Save, Switch, Update and Clear calls change the record and GetCurrentUserInfo
 * reads it, while the helpers here open the settings on their own, so a test can compare both
 * sides or plant values beneath the record. While nobody is logged in, a read goes to the settings
 * again; that is what lets a test play a restart: clear, store values, read. Both sides are
 * emptied before each row.
 */
#include "SavedSessionTest.h"

#include "LogCapture.h"
#include "NetworkTestSupport.h"
#include "common/MetaTypes.h"
#include "common/constants/AppConstants.h"
#include "session/CurrentUserInfo.h"

#include <QFile>
#include <QJsonDocument>
#include <QSettings>
#include <QTest>
#include <QThread>

#include <atomic>

namespace {

QSettings AppSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kApplicationName);
}

// Keys of "userinfo" as they stand in the settings file.
QStringList UserInfoKeys()
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kApplicationName);
    settings.beginGroup(QStringLiteral("userinfo"));
    QStringList keys = settings.childKeys();
    // childKeys lists only the direct keys of the group; sorting makes the comparison independent
    // of the order the store gives.
    keys.sort();
    return keys;
}

QVariant Stored(const QString& key)
{
    // A fresh instance reads the stored value without asking the record in memory; a missing key
    // gives an invalid QVariant, whose toInt is 0.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kApplicationName);
    return settings.value(QStringLiteral("userinfo/") + key);
}

// Puts values into the group as a previous run of the program left them.
void StoreAsEarlierRun(const QVariantMap& values)
{
    // The values bypass the record in memory, so a test has to store them while nobody is logged
    // in.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kApplicationName);
    for (auto it = values.begin(); it != values.end(); ++it)
        settings.setValue(QStringLiteral("userinfo/") + it.key(), it.value());
}

QJsonArray OrganisationList()
{
    // Two memberships: the first is complete, the second has only ids. The tests expect the first
    // to become the current one.
    return QJsonDocument::fromJson(R"([{"id": 31, "type": 2, "name": "王老师", "department": "教务处",
        "title": "主任", "organization": {"id": 7, "name": "数学学院", "create_at": "2019-03-04"},
        "user": {"id": 42, "nickname": "小王", "notify_social_msg": true, "phone": "13800000000",
                 "portrait": "p.png", "portrait_qc": "https://img/p.png", "privacy": 2, "realname": "王五"}},
        {"id": 32, "organization": {"id": 8}}])")
        .array();
}

QNetworkCookie Cookie(const char* name, const char* value, const QDateTime& expiry)
{
    QNetworkCookie cookie(name, value);
    cookie.setExpirationDate(expiry);
    return cookie;
}

const QDateTime kExpiry(QDate(2031, 1, 2), QTime(3, 4, 5));

}  // namespace

void SavedSessionTest::initTestCase()
{
    // No session bus: the secret store cannot answer, so the secrets take the
    // settings road, the one this machine can check.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    // The organisation records are stored as custom types inside a QVariant, so Qt has to know
    // them before the first test writes or reads one.
    RegisterMetaTypes();
}

void SavedSessionTest::init()
{
    // Clearing empties the record in memory but leaves "organization" in the settings, so the
    // group has to be removed after it.
    ClearCurrentUserInfo();
    AppSettings().remove(QStringLiteral("userinfo"));
}

void SavedSessionTest::FirstRunGivesDefaultsAndRereads()
{
    const VLUserInfo nobody = GetCurrentUserInfo();
    QCOMPARE(nobody.id, 0);
    QVERIFY(nobody.sessionid.isEmpty());
    QVERIFY(nobody.expiration_date.isNull());
    // A member that was never set has type 3, not 0.
    QCOMPARE(nobody.org_member.type, 3);
    QVERIFY(!AppSettings().childGroups().contains(QStringLiteral("userinfo")));

    // Nobody logged in: every call looks at the settings again.
    StoreAsEarlierRun({{QStringLiteral("id"), 5}, {QStringLiteral("nickname"), QStringLiteral("n")}});
    QCOMPARE(GetCurrentUserInfo().id, 5);
    QCOMPARE(GetCurrentUserInfo().nickname, QStringLiteral("n"));
}

void SavedSessionTest::SaveFromOrganisationList()
{
    SaveCurrentUserInfo(OrganisationList());
    const VLUserInfo info = GetCurrentUserInfo();
    QCOMPARE(info.id, 42);
    QCOMPARE(info.nickname, QString::fromUtf8("小王"));
    QVERIFY(info.notify_social_msg);
    QCOMPARE(info.phone, QStringLiteral("13800000000"));
    QCOMPARE(info.portrait, QStringLiteral("p.png"));
    QCOMPARE(info.portrait_qc, QStringLiteral("https://img/p.png"));
    QCOMPARE(info.privacy, 2);
    QCOMPARE(info.realname, QString::fromUtf8("王五"));
    QCOMPARE(info.organization.id, 7);
    QCOMPARE(info.organization.create_at, QDate(2019, 3, 4));
    QCOMPARE(info.org_member.id, 31);
    // The nested "user" and "organization" objects shrink to their ids here, 42 and 7.
    QCOMPARE(info.org_member.user, 42);
    QCOMPARE(info.org_member.organization, 7);
    QCOMPARE(info.org_member.type, 2);
    QVERIFY(info.sessionid.isEmpty());

    // "portrait" and "realname" are never saved; the session keys come from the cookies.
    QCOMPARE(UserInfoKeys(), QStringList({"id", "nickname", "notify_social_msg", "org_member", "organization",
                                          "phone", "portrait_qc", "privacy"}));
    QCOMPARE(Stored(QStringLiteral("id")).toInt(), 42);
    QCOMPARE(Stored(QStringLiteral("organization")).value<VLOrganization>().name,
             QString::fromUtf8("数学学院"));
    QCOMPARE(Stored(QStringLiteral("org_member")).value<VLOrgMember>().department,
             QString::fromUtf8("教务处"));
}

void SavedSessionTest::OrganisationListWithoutUser()
{
    SaveCurrentUserInfo(
        QJsonDocument::fromJson(R"([{"id": 3, "type": 1, "organization": {"id": 9}}])").array());
    const VLUserInfo info = GetCurrentUserInfo();
    QCOMPARE(info.nickname, QString());
    QVERIFY(!info.notify_social_msg);
    QCOMPARE(info.privacy, 0);
    QCOMPARE(info.organization.id, 9);
    QCOMPARE(info.org_member.id, 3);
    QCOMPARE(info.org_member.type, 1);
    // Without a "user" object the id falls back to 0, the same value as for nobody logged in.
    QCOMPARE(Stored(QStringLiteral("id")).toInt(), 0);

    // An empty list (the callers check) changes nothing and does not crash.
    SaveCurrentUserInfo(QJsonArray());
    QCOMPARE(GetCurrentUserInfo().org_member.id, 3);
}

void SavedSessionTest::SessionCookiesRoundTrip()
{
    SaveCurrentUserInfo(OrganisationList());
    // The token expires 300 days after the session, so a date taken from the wrong cookie would
    // show.
    SaveSessionCookies({Cookie("other", "x", kExpiry), Cookie("csrftoken", "csrf-1", kExpiry.addDays(300)),
                        Cookie("sessionid", "sid-1", kExpiry)});
    VLUserInfo info = GetCurrentUserInfo();
    QCOMPARE(info.csrftoken, QStringLiteral("csrf-1"));
    QCOMPARE(info.sessionid, QStringLiteral("sid-1"));
    QCOMPARE(info.expiration_date, kExpiry);  // the session cookie's, not the token's
    QVERIFY(!UserInfoKeys().contains(QStringLiteral("other")));

    // A restart: the record is read back from what the settings hold.
    QVariantMap saved;
    // The copy has to be made before the clear, which removes these keys except "organization".
    for (const QString& key : UserInfoKeys())
        saved.insert(key, Stored(key));
    ClearCurrentUserInfo();
    QCOMPARE(GetCurrentUserInfo().id, 0);
    StoreAsEarlierRun(saved);
    info = GetCurrentUserInfo();
    QCOMPARE(info.id, 42);
    QCOMPARE(info.sessionid, QStringLiteral("sid-1"));
    QCOMPARE(info.csrftoken, QStringLiteral("csrf-1"));
    QCOMPARE(info.expiration_date, kExpiry);
    QCOMPARE(info.organization.name, QString::fromUtf8("数学学院"));
    QCOMPARE(info.org_member.title, QString::fromUtf8("主任"));
    // Both were in memory after the save, but they are not written to the settings, so a restart
    // loses them.
    QVERIFY(info.portrait.isEmpty());
    QVERIFY(info.realname.isEmpty());
}

void SavedSessionTest::CookieListWithoutSessionid()
{
    SaveCurrentUserInfo(OrganisationList());
    SaveSessionCookies({Cookie("sessionid", "sid-1", kExpiry)});
    // No sessionid in this list: the stored one and its date stay, and the token's date, ten days
    // earlier, is not taken over.
    SaveSessionCookies({Cookie("csrftoken", "csrf-2", kExpiry.addDays(-10))});
    const VLUserInfo info = GetCurrentUserInfo();
    QCOMPARE(info.sessionid, QStringLiteral("sid-1"));
    QCOMPARE(info.expiration_date, kExpiry);
    QCOMPARE(info.csrftoken, QStringLiteral("csrf-2"));
    QCOMPARE(Stored(QStringLiteral("expiration_date")).toDateTime(), kExpiry);
}

void SavedSessionTest::QrCodeLoginRoad()
{
    SaveCurrentUserInfo(OrganisationList());
    SaveSessionid(QStringLiteral("sid-qr"));
    // SaveSessionid carries no date, so on this road the token's cookie sets the expiry; in
    // SaveSessionCookies it is the session cookie that does.
    SaveCsrftokenCookie(Cookie("csrftoken", "csrf-qr", kExpiry));
    const VLUserInfo info = GetCurrentUserInfo();
    QCOMPARE(info.sessionid, QStringLiteral("sid-qr"));
    QCOMPARE(info.csrftoken, QStringLiteral("csrf-qr"));
    QCOMPARE(info.expiration_date, kExpiry);  // expires with the token
    QCOMPARE(Stored(QStringLiteral("expiration_date")).toDateTime(), kExpiry);
}

void SavedSessionTest::ClearKeepsOrganisation()
{
    SaveCurrentUserInfo(OrganisationList());
    SaveSessionCookies({Cookie("csrftoken", "c", kExpiry), Cookie("sessionid", "s", kExpiry)});
    ClearCurrentUserInfo();

    // Only the organisation outlives a logout; the next read still finds it although id is 0
    // again.
    QCOMPARE(UserInfoKeys(), QStringList{QStringLiteral("organization")});
    const VLUserInfo info = GetCurrentUserInfo();
    QCOMPARE(info.id, 0);
    QVERIFY(info.sessionid.isEmpty());
    QVERIFY(info.csrftoken.isEmpty());
    QVERIFY(info.expiration_date.isNull());
    QCOMPARE(info.organization.id, 7);
    QCOMPARE(info.organization.name, QString::fromUtf8("数学学院"));
    QCOMPARE(info.org_member.id, 0);
}

void SavedSessionTest::SecretsStayPrivate()
{
    vltest::LogCapture log;
    SaveCurrentUserInfo(OrganisationList());
    SaveSessionCookies(
        {Cookie("csrftoken", "csrf-secret-9", kExpiry), Cookie("sessionid", "sid-secret-9", kExpiry)});
    SaveSessionid(QStringLiteral("sid-secret-10"));

    const QString file = AppSettings().fileName();
    const QFileDevice::Permissions owner_only = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    // Masked, because permissions also reports the rights of the current user, which would upset a
    // plain comparison.
    QCOMPARE(QFile::permissions(file) & others, QFileDevice::Permissions());
    QVERIFY((QFile::permissions(file) & owner_only) == owner_only);

    // Another part of the program rewrites the same file: it stays private.
    {
        QSettings other(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kApplicationName);
        other.setValue(QStringLiteral("org_group_list/group_list"), QStringLiteral("[]"));
        // Writes the file now; otherwise the permissions below could still be those of the earlier
        // write.
        other.sync();
    }
    QCOMPARE(QFile::permissions(file) & others, QFileDevice::Permissions());

    ClearCurrentUserInfo();
    // The last secret enters by way of the settings, so reading is checked for the log too, not
    // only saving.
    StoreAsEarlierRun(
        {{QStringLiteral("id"), 1}, {QStringLiteral("sessionid"), QStringLiteral("sid-secret-11")}});
    QCOMPARE(GetCurrentUserInfo().sessionid, QStringLiteral("sid-secret-11"));
    for (const char* secret : {"csrf-secret-9", "sid-secret-9", "sid-secret-10", "sid-secret-11"})
        QVERIFY2(!log.Contains(QString::fromLatin1(secret)), secret);
}

void SavedSessionTest::SwitchAndUpdateOrganisation()
{
    SaveCurrentUserInfo(OrganisationList());
    VLOrganization organization;
    organization.id = 8;
    organization.name = QStringLiteral("second");
    VLOrgMember member;
    member.id = 32;
    member.organization = 8;
    SwitchCurrentUserOrganization(member, organization);
    QCOMPARE(GetCurrentUserInfo().organization.id, 8);
    QCOMPARE(GetCurrentUserInfo().org_member.id, 32);
    QCOMPARE(Stored(QStringLiteral("org_member")).value<VLOrgMember>().id, 32);

    // Opened only after the switch and before the new address is set, so the match at the end
    // comes from the update.
    vltest::LogCapture log;
    organization.portrait_qc = QStringLiteral("https://img/new.png");
    UpdateCurrentUserOrganization(organization);
    QCOMPARE(GetCurrentUserInfo().organization.portrait_qc, QStringLiteral("https://img/new.png"));
    // An update replaces the organisation only; the member chosen by the switch stays.
    QCOMPARE(GetCurrentUserInfo().org_member.id, 32);
    QCOMPARE(Stored(QStringLiteral("organization")).value<VLOrganization>().portrait_qc,
             QStringLiteral("https://img/new.png"));
    QVERIFY(log.Contains(QStringLiteral("https://img/new.png")));
}

void SavedSessionTest::DamagedRecordValues_data()
{
    QTest::addColumn<QVariant>("organization");
    QTest::addColumn<QVariant>("member");
    QTest::newRow("texts") << QVariant(QStringLiteral("garbage")) << QVariant(QStringLiteral("x"));
    QTest::newRow("numbers") << QVariant(12) << QVariant(3.5);
    // Both are valid records of the wrong type, so a check that merely asks whether some record is
    // there would let them through.
    QTest::newRow("swapped records") << QVariant::fromValue(VLOrgMember())
                                     << QVariant::fromValue(VLOrganization());
}

void SavedSessionTest::DamagedRecordValues()
{
    QFETCH(QVariant, organization);
    QFETCH(QVariant, member);
    StoreAsEarlierRun({{QStringLiteral("id"), 9},
                       {QStringLiteral("organization"), organization},
                       {QStringLiteral("org_member"), member},
                       {QStringLiteral("expiration_date"), QStringLiteral("not a time")}});
    // Damaged values fall back one by one to their defaults; the good id of 9 is still read, so
    // the whole record is not thrown away.
    const VLUserInfo info = GetCurrentUserInfo();
    QCOMPARE(info.id, 9);
    QCOMPARE(info.organization.id, 0);
    QCOMPARE(info.org_member.id, 0);
    QVERIFY(!info.expiration_date.isValid());
}

void SavedSessionTest::ReadFromAnotherThread()
{
    // The chat handler reads the record on its network thread while the GUI
    // thread logs in and out.
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::atomic<bool> torn{false};
    QThread* reader = QThread::create([&] {
        while (!stop.load()) {
            const VLUserInfo info = GetCurrentUserInfo();
            // Each save puts the user id 42 into both places, so 42 in one and not in the other
            // means that the copy mixes two states. After a clear id is 0 and the check does not
            // apply.
            if (info.id == 42 && info.org_member.user != 42)
                torn = true;
            ++reads;
        }
    });
    reader->start();
    for (int i = 0; i < 50; ++i) {
        SaveCurrentUserInfo(OrganisationList());
        SaveSessionid(QStringLiteral("s%1").arg(i));
        ClearCurrentUserInfo();
    }
    // Without at least one read the torn flag would prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(reads.load() > 0, 10000);
    stop = true;
    // The lambda holds references to the locals above, so the thread must have ended before they
    // go away.
    QVERIFY(reader->wait(10000));
    delete reader;
    QVERIFY(!torn.load());
}
