#pragma once

#include <QUrl>

// Addresses the embedded web views may load. Meeting and report pages come
// from the server's records, so only pages of the platform's own web
// application ("server/web_root") are shown inside the client, where they get
// the session cookies.
namespace web_page_address {

// True for an https URL without user info on the scheme, host and port of the
// web root whose path lies under the web root's path.
bool IsPlatformWebPage(const QUrl& url);

// True when both URLs have the same scheme, host and port (the default port
// of the scheme counts as given).
bool IsSameOrigin(const QUrl& a, const QUrl& b);

}  // namespace web_page_address
