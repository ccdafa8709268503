#include "widgets/web/WebSessionCookies.h"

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
