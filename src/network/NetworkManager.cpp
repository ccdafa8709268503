/*
 * Sends API requests through one access manager and its cookie jar. SendRequest picks the HTTP
 * method and encodes the data; CreateRequest adds the time bound, the headers and, for the API
 * server, the CSRF token read from the jar. The session cookies therefore have to be set before a
 * request that needs them. A failed reply, refused ones included, ends in HandleError, which logs
 * it and schedules its deletion; a successful reply is left to the caller.
 */
#include "NetworkManager.h"

#include "FormEncoding.h"
#include "LogSafeUrl.h"
#include "RefusedReply.h"
#include "common/CrashFlag.h"
#include "common/Logging.h"
#include "common/ServerSettings.h"
#include "common/constants/AppConstants.h"
#include "common/constants/AppSettings.h"
#include "model/VLUserInfo.h"

#include <QJsonDocument>
#include <QMetaEnum>
#include <QNetworkCookieJar>
#include <QNetworkReply>

namespace {

// Qt's error texts quote the whole URL; the query values must not reach the log.
QString LogSafeErrorString(const QNetworkReply* reply)
{
    QString detail = reply->errorString();
    // After a redirect the reply's URL differs from the requested one, and the error text may
    // quote either.
    for (const QUrl& url : {reply->url(), reply->request().url()}) {
        if (!url.hasQuery())
            continue;
        const QString safe = LogSafeUrl(url);
        // The replacement is by exact text, so each spelling of the URL (plain, for display,
        // percent-encoded) is tried.
        for (const QString& form :
             {url.toString(), url.toDisplayString(), QString::fromUtf8(url.toEncoded())})
            detail.replace(form, safe);
    }
    return detail;
}

}  // namespace

NetworkManager* NetworkManager::instance()
{
    static NetworkManager manager;
    return &manager;
}

NetworkManager::NetworkManager()
{
    // Connected before any caller can connect to a reply, so it runs first.
    connect(&access_manager_, &QNetworkAccessManager::finished, this, &NetworkManager::HandleError);
}

NetworkManager::~NetworkManager() = default;

bool NetworkManager::IsApiOrigin(const QUrl& url) const
{
    const QUrl api(ServerSettings::instance().ApiRoot());
    // Scheme, host and port must all match. A missing port counts as 443, so a URL that spells out
    // the default port still matches; with an API root that is not https nothing matches.
    return url.scheme() == QLatin1String("https") && api.scheme() == QLatin1String("https") &&
           url.host().compare(api.host(), Qt::CaseInsensitive) == 0 && url.port(443) == api.port(443);
}

QNetworkRequest NetworkManager::CreateRequest(QUrl url) const
{
    QNetworkRequest request(url);
    // A server that stops answering fails the request instead of leaving its
    // form waiting for the whole session.
    request.setTransferTimeout(RequestIdleBoundMs());
    request.setRawHeader("Access-Control-Allow-Origin", "true");
    request.setRawHeader("Client-Type", "HUV");
    request.setRawHeader("Device-Type", "iOS");
    request.setRawHeader("Referer", ServerSettings::instance().ApiRoot().toUtf8());
    request.setRawHeader("ZEP-Version", kClientVersion.toUtf8());
    // The token belongs to the API server: a redirect or a foreign link must
    // not carry it away.
    if (IsApiOrigin(url)) {
        const QNetworkCookie csrf = GetCsrftokenCookie();
        if (!csrf.name().isEmpty())
            request.setRawHeader("X-CSRFToken", csrf.value());
    }
    return request;
}

QNetworkReply* NetworkManager::SendRequest(QUrl url, int method, QJsonValue data, int encoding)
{
    // A method out of range gives a null pointer, which the caller has to test before connecting
    // to the reply.
    if (method < kGet || method > kDelete)
        return nullptr;
    if (ProcessCrashed())
        return RefuseRequest(url);

    if (method == kGet) {
        const QJsonObject pairs = data.toObject();
        // Pairs replace a query already in the URL; with no pairs that query stays. The text is
        // encoded already, and strict mode takes it without corrections.
        if (!pairs.isEmpty())
            url.setQuery(QString::fromLatin1(EncodeFormPairs(pairs)), QUrl::StrictMode);
        return access_manager_.get(CreateRequest(url));
    }
    // `data` is not used for a DELETE; what identifies the object has to be in the URL.
    if (method == kDelete)
        return access_manager_.deleteResource(CreateRequest(url));

    QNetworkRequest request = CreateRequest(url);
    QByteArray body;
    // Data that is not an object gives an empty body; an encoding other than these two also leaves
    // the content type unset.
    if (encoding == kForm) {
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/x-www-form-urlencoded"));
        if (data.isObject())
            body = EncodeFormPairs(data.toObject());
    } else if (encoding == kJson) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        if (data.isObject())
            body = QJsonDocument(data.toObject()).toJson(QJsonDocument::Compact);
    }
    return method == kPost ? access_manager_.post(request, body) : access_manager_.put(request, body);
}

QNetworkReply* NetworkManager::RefuseRequest(const QUrl& url)
{
    auto* reply = new RefusedReply(url, &access_manager_);
    // The access manager did not create this reply and does not announce its end, so HandleError
    // is connected to it directly.
    connect(reply, &RefusedReply::Refused, this, &NetworkManager::HandleError);
    return reply;
}

QNetworkCookie NetworkManager::CreateCookie(const QString& name, const QString& value,
                                            const QDateTime& expiry, const QString& domain,
                                            const QString& path)
{
    QNetworkCookie cookie(name.toUtf8(), value.toUtf8());
    cookie.setExpirationDate(expiry);
    cookie.setDomain(domain);
    cookie.setPath(path);
    return cookie;
}

QList<QNetworkCookie> NetworkManager::GetCookies() const
{
    return access_manager_.cookieJar()->cookiesForUrl(QUrl(ServerSettings::instance().ApiRoot()));
}

QNetworkCookie NetworkManager::GetCsrftokenCookie() const
{
    const QList<QNetworkCookie> cookies = GetCookies();
    for (const QNetworkCookie& cookie : cookies) {
        if (cookie.name() == "csrftoken")
            return cookie;
    }
    // The empty name tells CreateRequest that there is no token, and the header is then left out.
    return QNetworkCookie(QByteArray(), QByteArray());
}

void NetworkManager::SetSessionCookies(const VLUserInfo& info)
{
    // An expiry in the past makes the jar drop the cookie instead.
    const QString host = ServerSettings::instance().ApiHost();
    QNetworkCookieJar* jar = access_manager_.cookieJar();
    jar->insertCookie(
        CreateCookie(QStringLiteral("csrftoken"), info.csrftoken, info.expiration_date, host, kCookiePath));
    jar->insertCookie(
        CreateCookie(QStringLiteral("sessionid"), info.sessionid, info.expiration_date, host, kCookiePath));
}

// Only the session id is given here, so the expiry is set a year ahead. The jar replaces a cookie
// of the same name, domain and path; the CSRF cookie stays as it was.
void NetworkManager::SetSessionidCookie(const QString& sessionid)
{
    access_manager_.cookieJar()->insertCookie(
        CreateCookie(QStringLiteral("sessionid"), sessionid, QDateTime::currentDateTime().addYears(1),
                     ServerSettings::instance().ApiHost(), kCookiePath));
}

void NetworkManager::HandleError(QNetworkReply* reply)
{
    if (!reply || reply->error() == QNetworkReply::NoError)
        return;
    const char* error_name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error());
    qCDebug(lcNetwork).noquote() << "HandleError::----------------------------";
    qCDebug(lcNetwork).noquote() << "HandleError::received a reply from"
                                 << LogSafeUrl(reply->request().url());
    qCDebug(lcNetwork).noquote() << "HandleError::error ="
                                 << QString::fromLatin1(error_name ? error_name : "");
    qCDebug(lcNetwork).noquote() << "HandleError::error detail:" << LogSafeErrorString(reply);
    // Deletion waits for the event loop, so handlers of the reply that run after this one can
    // still read it. They must not keep the pointer afterwards.
    reply->deleteLater();
}
