#pragma once

#include <QList>
#include <QNetworkCookie>
#include <QUrl>

class PlatformWebView;

// Puts each cookie into a web view's cookie store for each of the given
// addresses, as a cookie of that host alone: the cookie's own domain is
// dropped, so no other host of a shared domain receives it.
void SetWebSessionCookies(PlatformWebView* view, const QList<QNetworkCookie>& cookies,
                          const QList<QUrl>& hosts);

// The login for the platform's pages: every session cookie of the API client
// and "userid" with the logged-in user's id, for the API server and, when it
// lies elsewhere, the web application.
void SetPlatformSessionCookies(PlatformWebView* view);
