/*
 * Rebuilds a URL for the log from its address and query keys: a query of "a=1&b=2" comes out as
 * "a=&b=", while the path is kept.
 */
#include "LogSafeUrl.h"

#include <QStringList>
#include <QUrlQuery>

QString LogSafeUrl(const QUrl& url)
{
    QUrl safe = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment | QUrl::RemoveQuery);
    QString text = safe.toString();
    if (url.hasQuery()) {
        QStringList keys;
        const auto items = QUrlQuery(url).queryItems(QUrl::FullyEncoded);
        for (const auto& item : items)
            keys.append(item.first + QLatin1Char('='));
        text += QLatin1Char('?') + keys.join(QLatin1Char('&'));
    }
    return text;
}
