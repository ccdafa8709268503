/*
 * Runs HTTPS requests against one demo platform that is started once and shared by the tests,
 * while init() gives each test and data row a new network manager and so an empty cookie jar.
 * Requests are built by Request(), sent by Fetch() and decoded by JsonOf(). The jar carries the
 * CSRF token and the session from one step to the next, so the order of calls matters: a GET of
 * the login page has to come before the login POST, and the login before any read of organisation
 * data.
 */
#include "DemoPlatformTest.h"

#include "FakePlatform.h"
#include "Fetch.h"
#include "TestEnvironment.h"
#include "common/ServerSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QProcess>
#include <QSet>
#include <QSettings>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QTest>
#include <QUrlQuery>

namespace {

// Text that isn't JSON becomes an empty object instead of an error. Lookups in it then give empty
// strings, zeros and empty arrays, so the callers' checks on the values are what notices a bad
// answer.
QJsonValue JsonOf(const FetchResult& result)
{
    const QJsonDocument doc = QJsonDocument::fromJson(result.body);
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// Asks the jar which cookies it would send to root, so path and domain rules apply, and returns
// the first one of that name. An absent cookie and one with an empty value look the same to the
// caller.
QString CookieValue(QNetworkAccessManager& manager, const QString& root, const QByteArray& name)
{
    for (const QNetworkCookie& cookie : manager.cookieJar()->cookiesForUrl(QUrl(root))) {
        if (cookie.name() == name)
            return QString::fromUtf8(cookie.value());
    }
    return QString();
}

}  // namespace

DemoPlatformTest::DemoPlatformTest() = default;
DemoPlatformTest::~DemoPlatformTest() = default;

void DemoPlatformTest::initTestCase()
{
    platform_ = std::make_unique<vltest::FakePlatform>(vltest::FakePlatform::Options{true, false});
    QVERIFY(platform_->Start());
}

void DemoPlatformTest::cleanupTestCase()
{
    // init() only replaces the manager at the start of the next test, so the last one is still
    // alive here. It goes first, while the server it talked to is still there.
    manager_.reset();
    platform_.reset();
}

// QtTest calls this before each data row as well, so a session opened by one login row cannot let
// the next row in. The platform itself is not restarted.
void DemoPlatformTest::init()
{
    manager_ = std::make_unique<QNetworkAccessManager>();  // a fresh cookie jar
}

// Builds a request that accepts the platform's CA, leaves redirects to the caller and repeats the
// csrftoken cookie as a header. The token is read from the jar at the moment of the call: a
// request built before the first GET has no such header, and one built earlier does not pick up a
// newer token.
static QNetworkRequest Request(const vltest::FakePlatform& platform, const QString& url,
                               QNetworkAccessManager& manager)
{
    QNetworkRequest request{QUrl(url)};
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // This replaces the list of CAs instead of adding to it, so certificates signed by the
    // system's usual authorities would not pass here.
    config.setCaCertificates(QSslCertificate::fromPath(platform.CaFile()));
    request.setSslConfiguration(config);
    // The login test compares the 302 and its Location header; if the manager followed the
    // redirect, Fetch() would report the status of the target page instead.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    const QString csrf = CookieValue(manager, platform.ApiRoot(), "csrftoken");
    if (!csrf.isEmpty())
        request.setRawHeader("X-CSRFToken", csrf.toUtf8());
    return request;
}

void DemoPlatformTest::ConfigureClientPointsSettingsAtTheServer()
{
    // What scripts/run does, into this test's own settings folder; a group
    // of the file that is not the server's survives.
    const QString config_home = qEnvironmentVariable("XDG_CONFIG_HOME");
    {
        // The inner block matters: the QSettings destructor writes pending values to disk, and the
        // node process started below can only see what is in the file.
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("quenbit"),
                           QStringLiteral("VLVezudiderorirIvovev"));
        settings.setValue(QStringLiteral("server/api_root"), QStringLiteral("https://stale.example/"));
        settings.setValue(QStringLiteral("userinfo/nickname"), QString::fromUtf8("林晓"));
    }
    // A missing node gives an empty program path, the process does not start and waitForFinished()
    // returns false. With the channels merged, readAll() puts the script's error output into the
    // failure message too.
    QProcess configure;
    configure.setProcessChannelMode(QProcess::MergedChannels);
    configure.start(QStandardPaths::findExecutable(QStringLiteral("node")),
                    {vltest::SourceDir() + QStringLiteral("/tests/fakeplatform/configure-client.js"),
                     platform_->StateDir() + QStringLiteral("/ready.json"), config_home});
    QVERIFY(configure.waitForFinished(15000));
    QVERIFY2(configure.exitCode() == 0, configure.readAll().constData());

    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("quenbit"),
                       QStringLiteral("VLVezudiderorirIvovev"));
    QCOMPARE(settings.value(QStringLiteral("userinfo/nickname")).toString(), QString::fromUtf8("林晓"));
    // The settings singleton may hold values from before the script ran, so it has to reload ahead
    // of the comparisons. The stale api_root written above would show up in the first of them.
    ServerSettings::Reload();
    const ServerSettings& s = ServerSettings::instance();
    QCOMPARE(s.ApiRoot(), platform_->ApiRoot());
    QCOMPARE(s.WebRoot(), platform_->ApiRoot());
    QCOMPARE(s.ChatOrigin(), platform_->Origin());
    QCOMPARE(s.EduOrigin(), platform_->Origin());
    QCOMPARE(s.UploadHost(), platform_->UploadHost());
    QCOMPARE(s.CaCertificatesFile(), platform_->CaFile());
    QVERIFY(s.InstallCaCertificates());
    // Unlike the requests from Request(), this one carries no CA list of its own. Its success
    // therefore rests on the process-wide TLS defaults, which is why the certificates are
    // installed first.
    const FetchResult page = Fetch(*manager_, QNetworkRequest(QUrl(s.AgreementUrl())));
    QCOMPARE(page.error, QNetworkReply::NoError);
    QVERIFY(page.Header("Content-Type").startsWith("text/html"));
}

// The status column also selects the path through the test: 302 stands for an accepted login, 200
// for a refused name or password, and 403 for a POST without the CSRF header. The first three rows
// name one account in three ways.
void DemoPlatformTest::AccountLogin_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("with_csrf");
    QTest::addColumn<int>("status");
    QTest::newRow("user name") << "demo"
                               << "demo123456" << true << 302;
    QTest::newRow("phone number") << "13800138000"
                                  << "demo123456" << true << 302;
    QTest::newRow("e-mail address") << "demo@velora.test"
                                    << "demo123456" << true << 302;
    QTest::newRow("wrong password") << "demo"
                                    << "demo12345" << true << 200;
    QTest::newRow("unknown account") << "nobody"
                                     << "demo123456" << true << 200;
    QTest::newRow("no CSRF header") << "demo"
                                    << "demo123456" << false << 403;
}

void DemoPlatformTest::AccountLogin()
{
    QFETCH(QString, account);
    QFETCH(QString, password);
    QFETCH(bool, with_csrf);
    QFETCH(int, status);
    const QString root = platform_->ApiRoot();
    // This GET is what fills the jar with the csrftoken cookie; the requests built after it copy
    // the token into their header.
    QCOMPARE(
        Fetch(*manager_, Request(*platform_, root + QStringLiteral("api-auth/login/"), *manager_)).status,
        200);
    QVERIFY(!CookieValue(*manager_, root, "csrftoken").isEmpty());

    QUrlQuery query;
    query.addQueryItem(QStringLiteral("inputUsername"), account);
    // The login form takes the real user name, so whatever was typed is translated first. The
    // check below applies to every row, which means that even the unknown account must get a name
    // back and is only turned away by the login itself.
    const FetchResult real = Fetch(*manager_, Request(*platform_,
                                                      root + QStringLiteral("kqget-real-username/?") +
                                                          query.toString(QUrl::FullyEncoded),
                                                      *manager_));
    const QString username = JsonOf(real).toObject().value(QStringLiteral("realUsername")).toString();
    QVERIFY(!username.isEmpty());

    QNetworkRequest login = Request(*platform_, root + QStringLiteral("api-auth/login/"), *manager_);
    // A null QByteArray removes the raw header that Request() set. The jar still sends the
    // csrftoken cookie, so this row shows that the cookie alone does not satisfy the server.
    if (!with_csrf)
        login.setRawHeader("X-CSRFToken", QByteArray());
    login.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    // Name and password are percent-encoded separately, so an "&" or "=" inside them could not
    // split the form. The next value decodes to /kqorg-mine-organization/.
    const QByteArray form =
        "next=%2Fkqorg-mine-organization%2F&password=" + QUrl::toPercentEncoding(password) +
        "&username=" + QUrl::toPercentEncoding(username);
    const FetchResult answer = Fetch(*manager_, login, "POST", form);
    QCOMPARE(answer.status, status);

    // After a 302 the redirect is followed by hand, using the address the server gave. The refused
    // rows have no Location to follow and ask for the same list directly, to show that it stays
    // closed.
    const FetchResult orgs =
        Fetch(*manager_, Request(*platform_,
                                 status == 302 ? QString::fromUtf8(answer.Header("Location"))
                                               : root + QStringLiteral("kqorg-mine-organization/"),
                                 *manager_));
    if (status != 302) {
        QCOMPARE(orgs.status, 403);  // no session
        return;
    }
    // The form sent only a path as next, but the answer must hold the absolute address under the
    // API root.
    QCOMPARE(QString::fromUtf8(answer.Header("Location")), root + QStringLiteral("kqorg-mine-organization/"));
    QVERIFY(!CookieValue(*manager_, root, "sessionid").isEmpty());
    QCOMPARE(orgs.status, 200);
    const QJsonArray list = JsonOf(orgs).toArray();
    QCOMPARE(list.size(), 2);
    // Id 1001 is expected for the user name, the phone number and the e-mail address alike, which
    // proves that the three lead to the same user.
    QCOMPARE(
        list.first().toObject().value(QStringLiteral("user")).toObject().value(QStringLiteral("id")).toInt(),
        1001);

    // Logging out ends the session.
    QCOMPARE(
        Fetch(*manager_, Request(*platform_, root + QStringLiteral("api-auth/logout/"), *manager_)).status,
        200);
    QCOMPARE(
        Fetch(*manager_, Request(*platform_, root + QStringLiteral("kqorg-mine-organization/"), *manager_))
            .status,
        403);
}

// The code's id links three steps: the client polls the state with it, the platform confirms it
// through its control interface, and the next poll returns a session key. The same manager is used
// throughout, but it is not logged in until the key is put into its jar.
void DemoPlatformTest::QrCodeLoginWaitsForConfirmation()
{
    const QString root = platform_->ApiRoot();
    const FetchResult code = Fetch(
        *manager_, Request(*platform_, root + QStringLiteral("kqqrcode-login/?client_type=HUV"), *manager_));
    const QString id = JsonOf(code).toObject().value(QStringLiteral("id")).toString();
    QVERIFY(!id.isEmpty());
    const QString state_url = root + QStringLiteral("kqqrcode-login-state/?id=") + id;
    // Each call sends a new state request, so the same lambda can be used before and after the
    // confirmation.
    auto session_key = [&] {
        const FetchResult state = Fetch(*manager_, Request(*platform_, state_url, *manager_));
        return JsonOf(state).toObject().value(QStringLiteral("session_key")).toString();
    };
    QCOMPARE(session_key(), QString());
    // The empty key has to be checked before this call. The answer counts the confirmed codes, and
    // 1 means that exactly the id created above was found.
    QCOMPARE(platform_
                 ->Control(QStringLiteral("POST"), QStringLiteral("/demo/qr-confirm"),
                           QJsonObject{{QStringLiteral("id"), id}})
                 .toObject()
                 .value(QStringLiteral("confirmed"))
                 .toInt(),
             1);
    const QString key = session_key();
    QVERIFY(!key.isEmpty());

    // The session key arrives in the JSON body, so the test stores it as a cookie itself. The
    // cookie is made without domain or path; setCookiesFromUrl() takes both from the API root, and
    // without them the jar would not send it.
    QNetworkCookie cookie("sessionid", key.toUtf8());
    manager_->cookieJar()->setCookiesFromUrl({cookie}, QUrl(root));
    const FetchResult orgs =
        Fetch(*manager_, Request(*platform_, root + QStringLiteral("kqorg-mine-organization/"), *manager_));
    QCOMPARE(orgs.status, 200);
    QCOMPARE(JsonOf(orgs).toArray().size(), 2);
}

// Walks the data from the memberships to the favourite circles, their activities, media and
// comments, and checks that each level agrees with the one above. What is seen on the way is
// collected in orgs, circles_per_org and kinds, and judged after the loops.
void DemoPlatformTest::DataSetIsCoherent()
{
    const QString root = platform_->ApiRoot();
    Fetch(*manager_, Request(*platform_, root + QStringLiteral("api-auth/login/"), *manager_));
    QNetworkRequest login = Request(*platform_, root + QStringLiteral("api-auth/login/"), *manager_);
    login.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QCOMPARE(Fetch(*manager_, login, "POST",
                   "next=%2Fkqorg-mine-organization%2F&password=demo123456&username=demo")
                 .status,
             302);
    // Any status other than 200 becomes a null value, which reads as an empty array or object. A
    // failed list therefore makes its loop run zero times, and the counts are what reveals it.
    auto get = [&](const QString& path) {
        const FetchResult r = Fetch(*manager_, Request(*platform_, root + path, *manager_));
        return r.status == 200 ? JsonOf(r) : QJsonValue();
    };

    QSet<int> orgs;
    for (const QJsonValue& m : get(QStringLiteral("kqorg-mine-organization/")).toArray())
        orgs.insert(m.toObject()
                        .value(QStringLiteral("organization"))
                        .toObject()
                        .value(QStringLiteral("id"))
                        .toInt());
    // Being a set, orgs would shrink to 1 if both memberships named the same organisation.
    QCOMPARE(orgs.size(), 2);

    QMap<int, int> circles_per_org;
    QStringList kinds;
    bool chinese_names = true;
    for (const QJsonValue& f : get(QStringLiteral("kqmyfavo-v1.7.0/")).toArray()) {
        const QJsonObject entity = f.toObject().value(QStringLiteral("entity")).toObject();
        QCOMPARE(f.toObject().value(QStringLiteral("type")).toString(), QStringLiteral("group"));
        // A circle without an organisation reads as id 0 and is allowed; any other id must be one
        // of the user's own organisations.
        const int org =
            entity.value(QStringLiteral("organization")).toObject().value(QStringLiteral("id")).toInt();
        QVERIFY(org == 0 || orgs.contains(org));
        ++circles_per_org[org];
        const QString name = entity.value(QStringLiteral("name")).toString();
        // CJK Unified Ideographs begin at 0x4e00. Only the first character is looked at, and one
        // name that fails keeps the flag false to the end.
        chinese_names = chinese_names && !name.isEmpty() && name.at(0).unicode() >= 0x4e00;
        const int group = entity.value(QStringLiteral("id")).toInt();
        QCOMPARE(
            get(QStringLiteral("kqgroup/%1/").arg(group)).toObject().value(QStringLiteral("name")).toString(),
            name);

        const QJsonObject page =
            get(QStringLiteral("kqactivity-list/?group=%1&page=1&zep_version=2.4.0").arg(group)).toObject();
        // The key has to exist even when its value is null on a last page. An empty object from a
        // failed request does not have it.
        QVERIFY(page.contains(QStringLiteral("next")));
        for (const QJsonValue& a : page.value(QStringLiteral("results")).toArray()) {
            const QJsonObject activity = a.toObject();
            QCOMPARE(activity.value(QStringLiteral("group")).toInt(), group);
            QVERIFY(!activity.value(QStringLiteral("words")).toString().isEmpty());
            QVERIFY(QDateTime::fromString(activity.value(QStringLiteral("timestamp")).toString(), Qt::ISODate)
                        .isValid());
            const QString type = activity.value(QStringLiteral("type")).toString();
            // A "default" activity with pictures is counted as "images", so finding "default" in
            // kinds later requires at least one without pictures.
            QString kind = type;
            QString media_url;
            if (type == QLatin1String("default") &&
                !activity.value(QStringLiteral("images")).toArray().isEmpty()) {
                kind = QStringLiteral("images");
                // The thumbnail query is appended to the picture's address, so the server must
                // still answer with a PNG when it is present.
                media_url = activity.value(QStringLiteral("images"))
                                .toArray()
                                .first()
                                .toObject()
                                .value(QStringLiteral("url_qc"))
                                .toString() +
                            QStringLiteral("?imageView2/1/w/120/h/120");
            } else if (type == QLatin1String("file")) {
                media_url = activity.value(QStringLiteral("files"))
                                .toArray()
                                .first()
                                .toObject()
                                .value(QStringLiteral("url"))
                                .toString();
            } else if (type == QLatin1String("survey")) {
                media_url = activity.value(QStringLiteral("survey"))
                                .toObject()
                                .value(QStringLiteral("file"))
                                .toObject()
                                .value(QStringLiteral("url"))
                                .toString();
            }
            kinds << kind;
            if (!media_url.isEmpty()) {
                const FetchResult media = Fetch(*manager_, Request(*platform_, media_url, *manager_));
                QCOMPARE(media.status, 200);
                if (type == QLatin1String("survey"))
                    QVERIFY(media.body.startsWith("%PDF-"));
                if (kind == QLatin1String("images"))
                    QVERIFY(media.body.startsWith("\x89PNG"));
            }
            if (activity.value(QStringLiteral("comments")).toInt() > 0) {
                // Only page 1 is fetched, but what is compared is the count field, not the number
                // of comments on that page.
                const QJsonObject comments = get(QStringLiteral("kqactivity-comment/?activity=%1&page=1")
                                                     .arg(activity.value(QStringLiteral("id")).toInt()))
                                                 .toObject();
                QCOMPARE(comments.value(QStringLiteral("count")).toInt(),
                         activity.value(QStringLiteral("comments")).toInt());
            }
        }
    }
    // This flag also stays true when there were no circles. The next check covers that case:
    // value() gives 0 for an organisation without entries, and 0 is below the required 2.
    QVERIFY(chinese_names);
    for (int org : orgs)
        QVERIFY2(circles_per_org.value(org) >= 2, qPrintable(QString::number(org)));
    for (const char* kind : {"default", "images", "file", "survey"})
        QVERIFY2(kinds.contains(QLatin1String(kind)), kind);
}
