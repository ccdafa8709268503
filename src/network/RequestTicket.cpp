/*
 * Keeps the ticket in a dynamic property of the reply; a null reply is skipped and reads as 0,
 * which LatestRequest::Answers turns away.
 */
#include "RequestTicket.h"

#include <QNetworkReply>
#include <QVariant>

namespace {

const char kTicketProperty[] = "vl_request_ticket";

}  // namespace

void SetRequestTicket(QNetworkReply* reply, quint64 ticket)
{
    if (reply) {
        reply->setProperty(kTicketProperty, QVariant::fromValue(ticket));
    }
}

quint64 RequestTicketOf(const QNetworkReply* reply)
{
    return reply ? reply->property(kTicketProperty).toULongLong() : 0;
}
