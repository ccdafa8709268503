/*
 * Gives a web view the API client's login. SetPlatformSessionCookies gathers the hosts and
 * cookies, and SetWebSessionCookies stores each cookie once per host.
 */
#include "widgets/web/WebSessionCookies.h"

#include "common/ServerSettings.h"
#include "common/WebPageAddress.h"
#include "network/NetworkManager.h"
#include "session/CurrentUserInfo.h"
#include "widgets/web/PlatformWebView.h"

void SetWebSessionCookies(PlatformWebView* view, const QList<QNetworkCookie>& cookies,
                          const QList<QUrl>& hosts)
{
    for (const QUrl& host : hosts) {
        // Taken by value: the domain is cleared on a copy, and the caller's list stays as it was.
        for (QNetworkCookie cookie : cookies) {
            cookie.setDomain(QString());
            view->SetCookie(cookie, host);
        }
    }
}

void SetPlatformSessionCookies(PlatformWebView* view)
{
    const ServerSettings& servers = ServerSettings::instance();
    QList<QUrl> hosts{QUrl(servers.ApiRoot())};
    // With one origin for both roots, each cookie is stored once; with two, three cookies make six
    // SetCookie calls.
    if (!web_page_address::IsSameOrigin(QUrl(servers.WebRoot()), hosts.first()))
        hosts.append(QUrl(servers.WebRoot()));
    QList<QNetworkCookie> cookies = NetworkManager::instance()->GetCookies();
    cookies.append(QNetworkCookie(QByteArrayLiteral("userid"), QByteArray::number(GetCurrentUserInfo().id)));
    SetWebSessionCookies(view, cookies, hosts);
}
