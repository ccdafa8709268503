/*
 * Checks the fake platform itself: that it records requests byte for byte, gives back the replies
 * a test has set, can stall in the middle of a reply, and keeps credentials out of its log. A test
 * sets replies on the shared platform_, sends requests through Fetch() or a manager of its own,
 * and then compares the client's result with Requests(). The platform starts once, and init()
 * resets it, because the tests count recorded requests from zero and expect 404 where no reply is
 * set.
 */
#include "RecordingTest.h"

#include "FakePlatform.h"
#include "Fetch.h"

#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QSslConfiguration>
#include <QTest>

namespace {

// Trusts the platform's CA for one manager's requests only.
QNetworkRequest TrustedRequest(const vltest::FakePlatform& platform, const QString& url)
{
    QNetworkRequest request{QUrl(url)};
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setCaCertificates(QSslCertificate::fromPath(platform.CaFile()));
    request.setSslConfiguration(config);
    return request;
}

// Form encoding: "+" for a space, every other byte outside "*-._" and the
// alphanumerics as %XX.
QByteArray FormEncoded(const QString& value)
{
    // Spaces are exempted from the encoding so that replace() can turn them into "+". A real plus
    // is already %2B by then, so the two stay distinct: "1+1" becomes 1%2B1, while "a b" becomes
    // a+b.
    return QUrl::toPercentEncoding(value, "*-._ ").replace(' ', '+');
}

}  // namespace

RecordingTest::RecordingTest() = default;
RecordingTest::~RecordingTest() = default;

void RecordingTest::initTestCase()
{
    platform_ = std::make_unique<vltest::FakePlatform>(vltest::FakePlatform::Options{false, false});
    QVERIFY(platform_->Start());
}

void RecordingTest::cleanupTestCase()
{
    platform_.reset();
}

// Runs before each data row too. Without it, requests.size() would include those of earlier rows,
// and replies left behind would answer where a 404 is expected.
void RecordingTest::init()
{
    platform_->Reset();
}

void RecordingTest::ValuesArriveExactly_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("ampersand") << QStringLiteral("a&b");
    QTest::newRow("equals") << QStringLiteral("x=y==");
    QTest::newRow("plus") << QStringLiteral("1+1");
    QTest::newRow("hash") << QStringLiteral("#tag");
    // Contains text that looks like an escape. It travels as 100%2525+%25, and a server that
    // decoded twice would record "100% %" instead.
    QTest::newRow("percent") << QStringLiteral("100%25 %");
    QTest::newRow("space") << QStringLiteral(" two  words ");
    QTest::newRow("chinese") << QString::fromUtf8("搜索 关键词");
    QTest::newRow("everything") << QString::fromUtf8("&=+#% 中文&next=/kqorg-mine-organization/");
}

void RecordingTest::ValuesArriveExactly()
{
    QFETCH(QString, value);
    // For the value "a&b" this gives keyword=a%26b&page=2. The second pair shows whether a special
    // character in the value has spilled over into what follows it.
    const QByteArray pairs = "keyword=" + FormEncoded(value) + "&page=2";
    QNetworkAccessManager manager;

    QUrl url(platform_->ApiRoot() + QStringLiteral("kqactivity-query/"));
    // The text is already encoded; strict mode keeps QUrl from repairing it, and the raw_query
    // comparison below would reveal a changed byte.
    url.setQuery(QString::fromLatin1(pairs), QUrl::StrictMode);
    const FetchResult get = Fetch(manager, TrustedRequest(*platform_, url.toString(QUrl::FullyEncoded)));
    QCOMPARE(get.status, 404);  // nothing set: the documented default

    QNetworkRequest post =
        TrustedRequest(*platform_, platform_->ApiRoot() + QStringLiteral("api-auth/login/"));
    post.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QByteArray body = pairs;
    // The lengths are given because the binary part starts with a zero byte, at which a plain C
    // string would end.
    body.append("&raw=", 5).append("\x00\x01\xfe\xff", 4);  // bytes that are not text survive too
    Fetch(manager, post, "POST", body);

    // Fetch() waits for each exchange, so the GET is at index 0 and the POST at index 1.
    const QList<vltest::ReceivedRequest> requests = platform_->Requests();
    QCOMPARE(requests.size(), 2);
    const vltest::ReceivedRequest& r = requests.at(0);
    QCOMPARE(r.method, QStringLiteral("GET"));
    QCOMPARE(r.path, QStringLiteral("/kqactivity-query/"));
    QCOMPARE(r.raw_query, QString::fromLatin1(pairs));
    QCOMPARE(r.QueryItem(QStringLiteral("keyword")), value);
    // Exactly two items: an "&" inside the value has not been taken for a separator.
    QCOMPARE(r.query.size(), 2);
    QCOMPARE(r.query.at(1), qMakePair(QStringLiteral("page"), QStringLiteral("2")));
    QVERIFY(r.body.isEmpty());
    QCOMPARE(r.host, QStringLiteral("api"));

    const vltest::ReceivedRequest& p = requests.at(1);
    QCOMPARE(p.method, QStringLiteral("POST"));
    QCOMPARE(p.path, QStringLiteral("/api-auth/login/"));
    QVERIFY(p.raw_query.isEmpty());
    QCOMPARE(p.body, body);
    QCOMPARE(p.headers.value(QStringLiteral("content-type")),
             QStringLiteral("application/x-www-form-urlencoded"));
}

// The platform records headers in two forms, and both are checked: a map with lower-case names for
// the values, and a list that keeps the client's spelling and order.
void RecordingTest::HeadersArriveAsSent()
{
    QNetworkRequest request =
        TrustedRequest(*platform_, platform_->ApiRoot() + QStringLiteral("kquser-brief/3/"));
    const QList<QPair<QByteArray, QByteArray>> sent{
        {"Access-Control-Allow-Origin", "true"},    {"Client-Type", "HUV"},   {"Device-Type", "iOS"},
        {"Referer", platform_->ApiRoot().toUtf8()}, {"ZEP-Version", "2.4.0"}, {"X-CSRFToken", "tok en"}};
    for (const auto& header : sent)
        request.setRawHeader(header.first, header.second);
    QNetworkAccessManager manager;
    Fetch(manager, request, "DELETE");

    const QList<vltest::ReceivedRequest> requests = platform_->Requests();
    QCOMPARE(requests.size(), 1);
    const vltest::ReceivedRequest& r = requests.first();
    QCOMPARE(r.method, QStringLiteral("DELETE"));
    for (const auto& header : sent)
        QCOMPARE(r.headers.value(QString::fromLatin1(header.first).toLower()),
                 QString::fromUtf8(header.second));
    // Spelling and order as sent.
    QStringList names;
    for (const auto& header : r.raw_headers)
        names << header.first;
    // Qt may add headers of its own in between, so only the relative order counts. A missing name
    // gives index -1, which is never greater than last and so fails as well, even for the first
    // header.
    int last = -1;
    for (const auto& header : sent) {
        const int at = names.indexOf(QString::fromLatin1(header.first));
        QVERIFY2(at > last, header.first.constData());
        last = at;
    }
}

void RecordingTest::SetReplyComesBack_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("delay_ms");
    // The explicit length of 7 keeps the leading zero byte and everything after it.
    QTest::newRow("created, binary body") << 201 << QByteArray("\x00\x89PNG\r\n", 7) << 0;
    QTest::newRow("server error with JSON") << 500 << QByteArray("{\"error_code\":3}") << 0;
    QTest::newRow("delayed") << 200 << QByteArray("[]") << 400;
    QTest::newRow("empty body") << 204 << QByteArray() << 0;
}

void RecordingTest::SetReplyComesBack()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, delay_ms);
    const QString path = QStringLiteral("/kqorg-group/");
    // An older reply for the same method and path is set first, so the test also shows that the
    // later one wins: status 299 must not come back.
    platform_->SetReply(QStringLiteral("GET"), QStringLiteral("/kqorg-group/"), 299, "older");
    platform_->SetReply(QStringLiteral("GET"), path, status, body,
                        {{QStringLiteral("X-Reply"), QStringLiteral("set")}}, delay_ms);
    QNetworkAccessManager manager;
    // The query takes no part in matching.
    const FetchResult result = Fetch(
        manager, TrustedRequest(*platform_, platform_->Origin() + path + QStringLiteral("?organization=3")));
    QVERIFY(result.finished);
    QCOMPARE(result.status, status);
    QCOMPARE(result.body, body);
    QCOMPARE(result.Header("X-Reply"), QByteArray("set"));
    // Only the delayed row gives this check weight, where at least 400 ms must have passed; the
    // others compare with 0.
    QVERIFY(result.elapsed_ms >= delay_ms);

    // Another method on the same path is not answered by it.
    const FetchResult other =
        Fetch(manager, TrustedRequest(*platform_, platform_->Origin() + path), "POST", "x");
    QCOMPARE(other.status, 404);
}

void RecordingTest::RedirectComesBackUnfollowed()
{
    const QString target = platform_->ApiRoot() + QStringLiteral("kqorg-mine-organization/");
    // One header value holds two cookies separated by a line break. Both must reach the jar, which
    // requires the server to send them as separate Set-Cookie headers.
    platform_->SetReply(QStringLiteral("POST"), QStringLiteral("/api-auth/login/"), 302, QByteArray(),
                        {{QStringLiteral("Location"), target},
                         {QStringLiteral("Set-Cookie"),
                          QStringLiteral("sessionid=s1; Path=/; HttpOnly\ncsrftoken=c2; Path=/")}});
    QNetworkAccessManager manager;
    QNetworkRequest request =
        TrustedRequest(*platform_, platform_->ApiRoot() + QStringLiteral("api-auth/login/"));
    // If the manager followed the redirect, the result would carry the target's status, and a
    // second request would be recorded.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    const FetchResult result = Fetch(manager, request, "POST", "username=a");
    QCOMPARE(result.status, 302);
    QCOMPARE(result.Header("Location"), target.toUtf8());

    QStringList cookies;
    for (const QNetworkCookie& cookie : manager.cookieJar()->cookiesForUrl(QUrl(platform_->ApiRoot())))
        cookies << QString::fromUtf8(cookie.name() + '=' + cookie.value());
    // Sorted so that the comparison does not depend on the order in which the jar lists its
    // cookies.
    cookies.sort();
    QCOMPARE(cookies, QStringList({QStringLiteral("csrftoken=c2"), QStringLiteral("sessionid=s1")}));
    QCOMPARE(platform_->Requests().size(), 1);  // the target was not asked for
}

// Replies for one path lie on top of each other. The lasting 200 is set first and the 503 with
// times 2 goes over it, so three requests see 503, 503 and 200. The limited reply is sent through
// Control() as plain JSON with its times field.
void RecordingTest::LimitedReplyUncoversTheEarlierOne()
{
    const QString path = QStringLiteral("/kqqrcode-login-state/");
    platform_->SetJsonReply(QStringLiteral("GET"), path, 200,
                            QJsonObject{{QStringLiteral("session_key"), QString()}});
    platform_->Control(QStringLiteral("POST"), QStringLiteral("/replies"),
                       QJsonObject{{QStringLiteral("method"), QStringLiteral("GET")},
                                   {QStringLiteral("path"), path},
                                   {QStringLiteral("status"), 503},
                                   {QStringLiteral("times"), 2}});
    QNetworkAccessManager manager;
    QList<int> statuses;
    for (int i = 0; i < 3; ++i)
        statuses << Fetch(manager, TrustedRequest(*platform_, platform_->Origin() + path)).status;
    QCOMPARE(statuses, QList<int>({503, 503, 200}));

    platform_->ClearReplies();
    // Clearing has to remove the lasting reply as well, which brings back the default 404.
    QCOMPARE(Fetch(manager, TrustedRequest(*platform_, platform_->Origin() + path)).status, 404);
}

// stall_after is the number of body bytes sent before the silence: 6 of the 10 bytes leave [{"id"
// with the client, 0 sends the head alone, and -1 does not even send that.
void RecordingTest::StalledBodyNeverEnds_data()
{
    QTest::addColumn<int>("stall_after");
    QTest::addColumn<QByteArray>("received");
    QTest::newRow("nothing at all") << -1 << QByteArray();
    QTest::newRow("a head and no body") << 0 << QByteArray();
    QTest::newRow("half a body") << 6 << QByteArray("[{\"id\"");
}

void RecordingTest::StalledBodyNeverEnds()
{
    QFETCH(int, stall_after);
    QFETCH(QByteArray, received);
    const QString path = QStringLiteral("/kqorg-mine-organization/");
    platform_->SetHangingReply(QStringLiteral("GET"), path, stall_after, "[{\"id\":7}]");
    QNetworkAccessManager manager;
    // Fetch() would block for 15 seconds and then abort, so the reply is held directly and can be
    // watched while it is still open.
    QNetworkReply* reply = manager.get(TrustedRequest(*platform_, platform_->Origin() + path));
    QByteArray body;
    QObject::connect(reply, &QNetworkReply::readyRead, [&]() { body += reply->readAll(); });
    // With -1 the client gets no sign at all, so the platform's record is the one proof that the
    // request has arrived and the silence is the server's.
    QVERIFY(QTest::qWaitFor([&]() { return platform_->Requests(path).size() == 1; }, 10000));
    if (stall_after >= 0) {
        // The head promises the whole body.
        QTRY_COMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QCOMPARE(reply->header(QNetworkRequest::ContentLengthHeader).toInt(), 10);
    }
    // Where nothing is expected, this passes at once. The body is therefore compared again after
    // the one-second wait, which would catch bytes that arrive late.
    QTRY_COMPARE(body, received);
    QVERIFY(!QTest::qWaitFor([&]() { return reply->isFinished(); }, 1000));
    QCOMPARE(body, received);
    reply->abort();
    QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
    reply->deleteLater();
}

// Sends recognisable values in the places where a client carries credentials: the query, the
// Cookie, X-CSRFToken and Authorization headers, and the form body. The log file is then searched
// for each of them.
void RecordingTest::ServerLogHoldsNoSecret()
{
    const QByteArray password = "pw-Secret-4711";
    const QByteArray session = "sess-Secret-0815";
    const QByteArray token = "upload-Secret-token:sig:e30=";
    QNetworkAccessManager manager;
    QNetworkRequest login =
        TrustedRequest(*platform_, platform_->ApiRoot() + QStringLiteral("kqqrcode-login-state/?id=") +
                                       QString::fromLatin1(session));
    login.setRawHeader("Cookie", "sessionid=" + session);
    login.setRawHeader("X-CSRFToken", session);
    Fetch(manager, login, "POST", "password=" + password);
    QNetworkRequest block = TrustedRequest(*platform_, platform_->UploadHost() + QStringLiteral("/mkblk/4"));
    block.setRawHeader("Authorization", "UpToken " + token);
    QCOMPARE(Fetch(manager, block, "POST", "abcd").status, 200);

    QCOMPARE(platform_->Requests().size(), 2);  // seen and recorded...
    QFile log(platform_->StateDir() + QStringLiteral("/server.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    // This has to hold first: in an empty log the search for the secrets would find nothing either
    // and prove nothing.
    QVERIFY(text.contains("/mkblk/4"));  // ...and logged, without the secrets
    for (const QByteArray& secret : {password, session, token})
        QVERIFY2(!text.contains(secret), secret.constData());
}
