/*
 * Sends requests through the one shared NetworkManager to a fake server and checks both what
 * arrives there and what the caller gets back. The server records the requests in order of
 * arrival, so a test sets up an answer, sends, waits and then reads the record. The manager's
 * cookie jar outlives the single test, so the session cookies are dropped before each row and
 * after the last. A failed reply is deleted by the manager once its slots have run, so its
 * contents are copied inside the slot, while a successful one remains the caller's to release.
 */
#include "RequestRoadTest.h"

#include "ClientPlatform.h"
#include "LogCapture.h"
#include "NetworkTestSupport.h"
#include "common/ServerSettings.h"
#include "model/VLUserInfo.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"

#include <QNetworkReply>
#include <QPointer>
#include <QTest>

namespace {

NetworkManager* Manager()
{
    return NetworkManager::instance();
}

QUrl ApiUrl(const QString& path)
{
    return QUrl(ServerSettings::instance().ApiRoot() + path);
}

// Drops the session cookies of the jar (an expired insert deletes).
void ForgetSessionCookies()
{
    VLUserInfo expired;
    // The jar drops a stored cookie of the same name, domain and path before it looks at the date
    // of the new one, so an expired record without any ids is enough.
    expired.expiration_date = QDateTime::currentDateTime().addDays(-1);
    Manager()->SetSessionCookies(expired);
}

QStringList CookieNames(const QList<QNetworkCookie>& cookies)
{
    QStringList names;
    for (const QNetworkCookie& cookie : cookies)
        names.append(QString::fromUtf8(cookie.name()));
    return names;
}

}  // namespace

void RequestRoadTest::initTestCase()
{
    platform_ = vltest::StartClientPlatform();
    QVERIFY(platform_);
}

void RequestRoadTest::init()
{
    platform_->Reset();
    // The server's reset does not touch the client's jar; a cookie left by the test before would
    // add a header or raise a count here.
    ForgetSessionCookies();
}

void RequestRoadTest::cleanupTestCase()
{
    ForgetSessionCookies();
    platform_.reset();
}

void RequestRoadTest::FixedHeadersAndCsrfToken()
{
    QVERIFY(nettest::WaitFinished(Manager()->GetMyFriendList()));
    QCOMPARE(platform_->Requests().size(), 1);
    vltest::ReceivedRequest before = platform_->Requests().first();

    const QList<QPair<QString, QString>> expected = {
        {QStringLiteral("Access-Control-Allow-Origin"), QStringLiteral("true")},
        {QStringLiteral("Client-Type"), QStringLiteral("HUV")},
        {QStringLiteral("Device-Type"), QStringLiteral("iOS")},
        {QStringLiteral("Referer"), ServerSettings::instance().ApiRoot()},
        {QStringLiteral("ZEP-Version"), QStringLiteral("2.4.0")},
    };
    // The position must grow from header to header, which checks the order as well as the
    // presence. A missing header leaves position at -1, and that is never greater than
    // last_position, which starts at -1 and only grows.
    int last_position = -1;
    for (const auto& header : expected) {
        int position = -1;
        for (int i = 0; i < before.raw_headers.size(); ++i) {
            // raw_headers keeps the names as sent, so the match is case-sensitive; the headers map
            // is asked with lower-case keys.
            if (before.raw_headers.at(i).first == header.first)
                position = i;
        }
        QVERIFY2(position > last_position, qPrintable(header.first));
        QCOMPARE(before.raw_headers.at(position).second, header.second);
        last_position = position;
    }
    QVERIFY(!before.headers.contains(QStringLiteral("x-csrftoken")));

    // The server sets the token; from then on every request carries it.
    platform_->SetReply(QStringLiteral("GET"), QStringLiteral("/api-auth/login/"), 200, "{}",
                        {{QStringLiteral("Set-Cookie"), QStringLiteral("csrftoken=tok123; Path=/")}});
    QVERIFY(nettest::WaitFinished(Manager()->GetCsrftoken()));
    QCOMPARE(Manager()->GetCsrftokenCookie().value(), QByteArray("tok123"));
    platform_->ClearRequests();
    QVERIFY(nettest::WaitFinished(Manager()->GetMyFriendList()));
    QVERIFY(nettest::WaitFinished(Manager()->LikeActivity(3)));
    const QList<vltest::ReceivedRequest> after = platform_->Requests();
    QCOMPARE(after.size(), 2);
    for (const vltest::ReceivedRequest& request : after)
        QCOMPARE(request.headers.value(QStringLiteral("x-csrftoken")), QStringLiteral("tok123"));
}

void RequestRoadTest::CsrfTokenStaysOnApiHost()
{
    platform_->SetReply(QStringLiteral("GET"), QStringLiteral("/api-auth/login/"), 200, "{}",
                        {{QStringLiteral("Set-Cookie"), QStringLiteral("csrftoken=tok456; Path=/")}});
    QVERIFY(nettest::WaitFinished(Manager()->GetCsrftoken()));
    platform_->ClearRequests();

    // The same server under another host name (its certificate names both).
    QUrl foreign(platform_->Origin() + QStringLiteral("/elsewhere/"));
    // Only the host name differs from the API address; port and server are the same, so the
    // request still lands in this record and its headers can be read.
    foreign.setHost(QStringLiteral("localhost"));
    QNetworkReply* reply =
        Manager()->SendRequest(foreign, NetworkManager::kGet, QJsonValue(), NetworkManager::kForm);
    QVERIFY(nettest::WaitFinished(reply));
    QCOMPARE(platform_->Requests().size(), 1);
    const vltest::ReceivedRequest request = platform_->Requests().first();
    QCOMPARE(request.path, QStringLiteral("/elsewhere/"));
    QVERIFY(!request.headers.contains(QStringLiteral("x-csrftoken")));
    // The cookie is held back too, since the jar matches by host and the token was set for another
    // one.
    QVERIFY(!request.headers.value(QStringLiteral("cookie")).contains(QStringLiteral("tok456")));
    // The fixed headers do go to a foreign host; only the token is tied to the API host.
    QCOMPARE(request.headers.value(QStringLiteral("client-type")), QStringLiteral("HUV"));
}

void RequestRoadTest::FollowUpOnlyToApiHost_data()
{
    QTest::addColumn<QString>("url");  // "<origin>" and "<port>" are replaced
    QTest::addColumn<bool>("sent");
    QTest::newRow("api host") << "<origin>/kqorg-mine-organization/" << true;
    // This row and the two after it change one part of the API address each: the host name, the
    // scheme, the port.
    QTest::newRow("other host name") << "https://localhost:<port>/kqorg-mine-organization/" << false;
    QTest::newRow("plain http") << "http://127.0.0.1:<port>/kqorg-mine-organization/" << false;
    QTest::newRow("other port") << "https://127.0.0.1:1/kqorg-mine-organization/" << false;
    QTest::newRow("foreign site") << "https://evil.example/steal" << false;
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    // GetUrl does not complete a relative address; the caller has to resolve it first, as
    // RedirectReachesCaller does.
    QTest::newRow("relative") << "/kqorg-mine-organization/" << false;
}

void RequestRoadTest::FollowUpOnlyToApiHost()
{
    QFETCH(QString, url);
    QFETCH(bool, sent);
    url.replace(QLatin1String("<origin>"), platform_->Origin());
    url.replace(QLatin1String("<port>"), QString::number(platform_->Port()));

    vltest::LogCapture log;
    QNetworkReply* reply = Manager()->GetUrl(QUrl(url));
    // A refused address still gives a reply that fails, not a null pointer, so callers learn of it
    // like of any other failure.
    QVERIFY(reply);
    // A failed reply lives until its slot has run, as for every caller.
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    // The refusal must come after GetUrl has returned: had the signal been emitted earlier, this
    // slot would miss it and error would stay at NoError.
    connect(reply, &QNetworkReply::finished, this, [&] { error = reply->error(); });
    QVERIFY(nettest::WaitFinished(reply));
    QCOMPARE(platform_->Requests().size(), sent ? 1 : 0);
    if (!sent) {
        QCOMPARE(error, QNetworkReply::ContentAccessDenied);
        // HandleError writes four lines per failure, so 4 means that it was handled exactly once.
        QCOMPARE(log.CountStartingWith(QStringLiteral("HandleError::")), 4);
    }
}

void RequestRoadTest::AwkwardValuesArriveUnchanged_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("ampersand") << "a&b";
    QTest::newRow("equals") << "a=b";
    QTest::newRow("plus") << "1+1";
    QTest::newRow("hash") << "#tag";
    // Looks encoded already, but has to arrive as these six characters: on the wire it is
    // 100%2525.
    QTest::newRow("percent") << "100%25";
    QTest::newRow("space") << "two words ";
    QTest::newRow("chinese") << QString::fromUtf8("数学圈");
    QTest::newRow("tilde and star") << "~*-._";
    QTest::newRow("everything") << QString::fromUtf8("p&=+#% 中?/;\"'\\");
}

void RequestRoadTest::AwkwardValuesArriveUnchanged()
{
    QFETCH(QString, value);

    QVERIFY(nettest::WaitFinished(Manager()->SearchActivity(9, value, 1)));
    QVERIFY(nettest::WaitFinished(Manager()->PhoneUserRegister(QStringLiteral("138"), value, value)));
    const QList<vltest::ReceivedRequest> requests = platform_->Requests();
    QCOMPARE(requests.size(), 2);

    const vltest::ReceivedRequest& query = requests.at(0);
    QCOMPARE(query.QueryItem(QStringLiteral("keyword")), value);
    // QUrl writes "%7E" as the "~" it stands for; every other byte stays as encoded.
    const QByteArray query_form = nettest::FormEncode(value).replace("%7E", "~");
    // The closing ampersand proves that the value ends where it should; without it a longer value
    // would match too.
    QVERIFY2(query.raw_query.contains(QString::fromLatin1("keyword=" + query_form + "&")),
             qPrintable(query.raw_query));

    const vltest::ReceivedRequest& form = requests.at(1);
    const QByteArray encoded = nettest::FormEncode(value);
    // The fields come sorted by name, and the body must match byte for byte. For "1+1" it is
    // nickname=1%2B1&password=1%2B1&phone=138.
    QCOMPARE(form.body, "nickname=" + encoded + "&password=" + encoded + "&phone=138");
    const auto pairs = nettest::FormDecode(form.body);
    QCOMPARE(pairs.size(), 3);
    QCOMPARE(pairs.at(0).second, value);
    QCOMPARE(pairs.at(1).second, value);
}

void RequestRoadTest::DeleteSendsNoBody_data()
{
    QTest::addColumn<int>("encoding");
    QTest::newRow("form") << int(NetworkManager::kForm);
    QTest::newRow("json") << int(NetworkManager::kJson);
}

void RequestRoadTest::DeleteSendsNoBody()
{
    QFETCH(int, encoding);
    const QJsonObject payload{{QStringLiteral("id"), QStringLiteral("5")}, {QStringLiteral("x"), 1}};
    // The payload is handed over on purpose: it must turn up neither in the query nor in the body,
    // whichever encoding is asked for.
    QNetworkReply* reply = Manager()->SendRequest(ApiUrl(QStringLiteral("kqmyfavo/5/")),
                                                  NetworkManager::kDelete, payload, encoding);
    QVERIFY(nettest::WaitFinished(reply));
    QCOMPARE(platform_->Requests().size(), 1);
    const vltest::ReceivedRequest request = platform_->Requests().first();
    QCOMPARE(request.method, QStringLiteral("DELETE"));
    QCOMPARE(request.path, QStringLiteral("/kqmyfavo/5/"));
    QVERIFY(request.raw_query.isEmpty());
    QVERIFY(request.body.isEmpty());
    QVERIFY(!request.headers.contains(QStringLiteral("content-type")));
}

void RequestRoadTest::RedirectReachesCaller()
{
    platform_->SetReply(QStringLiteral("POST"), QStringLiteral("/api-auth/login/"), 302, QByteArray(),
                        {{QStringLiteral("Location"), QStringLiteral("/kqorg-mine-organization/")},
                         {QStringLiteral("Set-Cookie"), QStringLiteral("sessionid=s-302; Path=/")}});
    QNetworkReply* reply = Manager()->AccountLogin(QStringLiteral("u"), QStringLiteral("p"));
    QVERIFY(nettest::WaitFinished(reply));
    // A redirect counts as success, so the manager does not release the reply and it can still be
    // read after the wait.
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 302);
    // A relative Location is not parsed into the location header; take it raw.
    const QUrl target = reply->url().resolved(QUrl::fromEncoded(reply->rawHeader("Location")));
    // Only now, after the target has been taken from the reply. Resolving gave a full address on
    // the API host, which GetUrl accepts; the bare path would be refused.
    reply->deleteLater();
    QCOMPARE(platform_->Requests().size(), 1);  // not followed
    // The cookie of the 302 itself must already be in the jar, since the follow-up request has to
    // carry it.
    QVERIFY(CookieNames(Manager()->GetCookies()).contains(QStringLiteral("sessionid")));

    // The caller follows it itself.
    QVERIFY(nettest::WaitFinished(Manager()->GetUrl(target)));
    QCOMPARE(platform_->Requests().size(), 2);
    QCOMPARE(platform_->Requests().last().path, QStringLiteral("/kqorg-mine-organization/"));
    QVERIFY(platform_->Requests()
                .last()
                .headers.value(QStringLiteral("cookie"))
                .contains(QStringLiteral("s-302")));
}

void RequestRoadTest::FailedReplyLogsOnceAndStaysReadable()
{
    const QString login_id = QStringLiteral("qr-login-id-7f3a");
    platform_->SetReply(QStringLiteral("GET"), QStringLiteral("/kqqrcode-login-state/"), 500,
                        R"({"detail":"boom"})");
    vltest::LogCapture log;
    QNetworkReply* reply = Manager()->CheckLoginState(login_id);
    QPointer<QNetworkReply> alive(reply);

    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    // Connected after the manager's own handler, so it runs second. A failed check in here only
    // leaves the lambda; status then stays 0 and the checks after the wait fail.
    connect(reply, &QNetworkReply::finished, this, [&] {
        // The manager's handler has run and released it, deferred.
        QCOMPARE(log.CountStartingWith(QStringLiteral("HandleError::")), 4);
        error = reply->error();
        status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        body = reply->readAll();
    });
    QVERIFY(nettest::WaitFinished(reply));
    QCOMPARE(status, 500);
    QCOMPARE(body, QByteArray(R"({"detail":"boom"})"));
    QCOMPARE(error, QNetworkReply::InternalServerError);

    const QStringList lines = log.Lines().filter(QStringLiteral("HandleError::"));
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), QStringLiteral("HandleError::----------------------------"));
    QVERIFY(lines.at(1).startsWith(QStringLiteral("HandleError::received a reply from ")));
    // The parameter name may show in the log, but not its value, which the check on login_id below
    // covers.
    QVERIFY(lines.at(1).contains(QStringLiteral("/kqqrcode-login-state/?id=")));
    QCOMPARE(lines.at(2), QStringLiteral("HandleError::error = InternalServerError"));
    QVERIFY(lines.at(3).startsWith(QStringLiteral("HandleError::error detail: ")));
    QVERIFY2(!log.Contains(login_id), qPrintable(log.Lines().join(QLatin1Char('\n'))));

    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), 10000);
    QCOMPARE(log.CountStartingWith(QStringLiteral("HandleError::")), 4);
}

void RequestRoadTest::SuccessfulReplyIsLeftToCaller()
{
    platform_->SetJsonReply(QStringLiteral("GET"), QStringLiteral("/kqfriend-mine/"), 200, QJsonArray{1, 2});
    vltest::LogCapture log;
    QPointer<QNetworkReply> reply(Manager()->GetMyFriendList());
    QVERIFY(nettest::WaitFinished(reply));
    // Runs deletions that are already due, so a reply released by the manager would be gone now
    // and not only after this check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!reply.isNull());
    QCOMPARE(reply->readAll(), QByteArray("[1,2]"));
    QCOMPARE(log.CountStartingWith(QStringLiteral("HandleError::")), 0);
    delete reply;
}

void RequestRoadTest::ReplySlotReleasesItsReply_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("success") << 200;
    // Here the manager's handler releases the reply as well as the slot, and the reply must still
    // go away without trouble.
    QTest::newRow("failure") << 500;
}

void RequestRoadTest::ReplySlotReleasesItsReply()
{
    QFETCH(int, status);
    platform_->SetJsonReply(QStringLiteral("GET"), QStringLiteral("/kqfriend-mine/"), status,
                            QJsonArray{1, 2});
    QNetworkReply* sent = Manager()->GetMyFriendList();
    QPointer<QNetworkReply> alive(sent);
    QNetworkReply* taken = nullptr;
    QByteArray body;
    // With the test object as the receiver, sender() inside the lambda names the reply, which is
    // how TakeReply finds it.
    connect(sent, &QNetworkReply::finished, this, [&] {
        // The holder lives until the end of the slot, so the body can be read before the reply
        // goes.
        const ReplyRelease reply = TakeReply(sender());
        taken = reply.get();
        body = reply->readAll();
    });
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), 10000);
    QCOMPARE(taken, sent);
    QCOMPARE(body, QByteArray("[1,2]"));
}

void RequestRoadTest::MethodCodeOutOfRange()
{
    // Neither 4 nor -1 is an accepted code: the result is null and not a failed reply, so a caller
    // that passes a computed code has to check it.
    QCOMPARE(Manager()->SendRequest(ApiUrl(QStringLiteral("kqfriend-mine/")), 4, QJsonValue(), 0),
             static_cast<QNetworkReply*>(nullptr));
    QCOMPARE(Manager()->SendRequest(ApiUrl(QStringLiteral("kqfriend-mine/")), -1, QJsonValue(), 0),
             static_cast<QNetworkReply*>(nullptr));
    // A request sent after them is the only one the server sees.
    QVERIFY(nettest::WaitFinished(Manager()->GetMyFriendList()));
    QCOMPARE(platform_->Requests().size(), 1);
}

void RequestRoadTest::SessionCookies_data()
{
    QTest::addColumn<int>("expiry_days");
    QTest::addColumn<bool>("installed");
    QTest::newRow("valid session") << 30 << true;
    QTest::newRow("expired session") << -1 << false;
}

void RequestRoadTest::SessionCookies()
{
    QFETCH(int, expiry_days);
    QFETCH(bool, installed);
    VLUserInfo info;
    info.sessionid = QStringLiteral("sid-abc");
    info.csrftoken = QStringLiteral("csrf-def");
    info.expiration_date = QDateTime::currentDateTime().addDays(expiry_days);
    Manager()->SetSessionCookies(info);

    const QList<QNetworkCookie> cookies = Manager()->GetCookies();
    // init emptied the jar, so 2 are exactly the two set here, and an expired record leaves 0.
    QCOMPARE(cookies.size(), installed ? 2 : 0);
    for (const QNetworkCookie& cookie : cookies) {
        QCOMPARE(cookie.domain(), ServerSettings::instance().ApiHost());
        QCOMPARE(cookie.path(), QStringLiteral("/"));
    }

    QVERIFY(nettest::WaitFinished(Manager()->GetMyOrgList()));
    const vltest::ReceivedRequest request = platform_->Requests().first();
    const QString cookie_header = request.headers.value(QStringLiteral("cookie"));
    QCOMPARE(cookie_header.contains(QStringLiteral("sessionid=sid-abc")), installed);
    QCOMPARE(cookie_header.contains(QStringLiteral("csrftoken=csrf-def")), installed);
    QCOMPARE(request.headers.value(QStringLiteral("x-csrftoken")),
             installed ? QStringLiteral("csrf-def") : QString());
}

void RequestRoadTest::ServerSessionCookieIsReplaced()
{
    platform_->SetReply(QStringLiteral("GET"), QStringLiteral("/kqqrcode-login-state/"), 200, "{}",
                        {{QStringLiteral("Set-Cookie"), QStringLiteral("sessionid=from-server; Path=/")}});
    QVERIFY(nettest::WaitFinished(Manager()->CheckLoginState(QStringLiteral("x"))));
    QCOMPARE(CookieNames(Manager()->GetCookies()), QStringList{QStringLiteral("sessionid")});

    Manager()->SetSessionidCookie(QStringLiteral("from-login"));
    const QList<QNetworkCookie> cookies = Manager()->GetCookies();
    // A cookie is identified by name, domain and path. One left means that both agree on them;
    // otherwise two session ids would go out together.
    QCOMPARE(cookies.size(), 1);
    QCOMPARE(cookies.first().value(), QByteArray("from-login"));
    // The server's cookie had no expiry date; the one from the login must last about a year, with
    // 360 days as a lower limit.
    QVERIFY(cookies.first().expirationDate() > QDateTime::currentDateTime().addDays(360));
}
