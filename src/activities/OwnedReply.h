#pragma once

#include <QNetworkReply>
#include <QObject>

// Connects a reply's finished() to a slot of the form that sent it and makes
// the form the reply's parent, so a reply still in flight goes with a form
// that is closed before the answer came (the slot, which releases the reply
// through ReplyRelease, then never runs).
template <typename Receiver, typename Slot>
void ConnectOwnedReply(QNetworkReply* reply, Receiver* receiver, Slot slot)
{
    reply->setParent(receiver);
    QObject::connect(reply, &QNetworkReply::finished, receiver, slot);
}
