/*
 * Fills in a failed GET reply by hand, without any network access.
 */
#include "RefusedReply.h"

#include <QTimer>

RefusedReply::RefusedReply(const QUrl& url, QObject* parent) : QNetworkReply(parent)
{
    setUrl(url);
    setRequest(QNetworkRequest(url));
    setOperation(QNetworkAccessManager::GetOperation);
    setError(QNetworkReply::ContentAccessDenied,
             QStringLiteral("Refused to fetch an address outside the API server"));
    open(QIODevice::ReadOnly);
    // The zero timer lets the caller connect to the signals before they are emitted; deleting the
    // reply earlier cancels it.
    QTimer::singleShot(0, this, [this] {
        setFinished(true);
        emit errorOccurred(QNetworkReply::ContentAccessDenied);
        emit Refused(this);
        emit finished();
    });
}
