/*
 * Aborts a reply that outlasts its time and marks it with a dynamic property, by which
 * BoundExpired tells this abort from other failures.
 */
#include "ReplyBound.h"

#include "LogSafeUrl.h"
#include "common/Logging.h"

#include <QNetworkReply>
#include <QTimer>
#include <QVariant>

namespace {

const char kExpiredProperty[] = "vl_bound_expired";

}  // namespace

void BoundReply(QNetworkReply* reply, int bound_ms)
{
    if (!reply) {
        return;
    }
    QTimer::singleShot(bound_ms, reply, [reply, bound_ms]() {
        if (!reply->isRunning()) {
            return;
        }
        qCWarning(lcNetwork).noquote()
            << "no complete reply within" << bound_ms << "ms from" << LogSafeUrl(reply->request().url());
        // Set before abort(), which emits finished() at once, so the slots it runs already see the
        // mark.
        reply->setProperty(kExpiredProperty, true);
        reply->abort();
    });
}

bool BoundExpired(const QNetworkReply* reply)
{
    return reply && reply->property(kExpiredProperty).toBool();
}
