/*
 * Accepts valid URLs that have a host and the scheme https, in any letter case.
 */
#include "RemoteFileUrl.h"

bool IsRemoteFileUrl(const QUrl& url)
{
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           !url.host().isEmpty();
}
