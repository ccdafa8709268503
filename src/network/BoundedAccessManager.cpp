/*
 * Overrides the one hook that get, post, put and deleteResource pass through, so each reply gets
 * its time bound as it is made.
 */
#include "BoundedAccessManager.h"

#include "ReplyBound.h"
#include "common/constants/AppSettings.h"

QNetworkReply* BoundedAccessManager::createRequest(Operation operation, const QNetworkRequest& request,
                                                   QIODevice* outgoing_data)
{
    QNetworkReply* reply = QNetworkAccessManager::createRequest(operation, request, outgoing_data);
    BoundReply(reply, RequestWholeBoundMs());
    return reply;
}
