/*
 * Finds the manager's replies as its direct children and deletes them at once.
 */
#include "EndReplies.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

void EndRepliesInFlight(QNetworkAccessManager* manager)
{
    qDeleteAll(manager->findChildren<QNetworkReply*>(QString(), Qt::FindDirectChildrenOnly));
}
