#include "widgets/web/WebSessionCookies.h"

#include "common/ServerSettings.h"
#include "common/WebPageAddress.h"
#include "network/NetworkManager.h"
#include "session/CurrentUserInfo.h"

#include <QWebEngineCookieStore>

void SetWebSessionCookies(QWebEngineCookieStore* store, const QList<QNetworkCookie>& cookies,
                          const QList<QUrl>& hosts)
{
    for (const QUrl& host : hosts) {
        for (QNetworkCookie cookie : cookies) {
            cookie.setDomain(QString());
            store->setCookie(cookie, host);
        }
    }
}

void SetPlatformSessionCookies(QWebEngineCookieStore* store)
{
    const ServerSettings& servers = ServerSettings::instance();
    QList<QUrl> hosts{QUrl(servers.ApiRoot())};
    if (!web_page_address::IsSameOrigin(QUrl(servers.WebRoot()), hosts.first()))
        hosts.append(QUrl(servers.WebRoot()));
    QList<QNetworkCookie> cookies = NetworkManager::instance()->GetCookies();
    cookies.append(QNetworkCookie(QByteArrayLiteral("userid"), QByteArray::number(GetCurrentUserInfo().id)));
    SetWebSessionCookies(store, cookies, hosts);
}
