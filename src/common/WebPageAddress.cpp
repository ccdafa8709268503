#include "common/WebPageAddress.h"

#include "common/ServerSettings.h"

namespace web_page_address {

namespace {

int EffectivePort(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    const int fallback = scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1;
    return url.port(fallback);
}

}  // namespace

bool IsSameOrigin(const QUrl& a, const QUrl& b)
{
    return a.isValid() && b.isValid() && !a.host().isEmpty() &&
           a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && EffectivePort(a) == EffectivePort(b);
}

bool IsPlatformWebPage(const QUrl& url)
{
    const QUrl root(ServerSettings::instance().WebRoot());
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("https") || !url.userInfo().isEmpty() ||
        !IsSameOrigin(url, root)) {
        return false;
    }
    // The web root's path ends in "/"; a page lies below it. Dot segments are
    // resolved first, so "/web/../other" is not taken for a page under "/web/".
    const QString root_path = root.path().isEmpty() ? QStringLiteral("/") : root.path();
    const QString path = url.adjusted(QUrl::NormalizePathSegments).path();
    return (path.isEmpty() ? QStringLiteral("/") : path).startsWith(root_path);
}

}  // namespace web_page_address
