#pragma once

#include <QNetworkReply>
#include <QObject>

#include <memory>

// How every reply slot lets go of its reply, success and failure alike: the
// slot's first line takes the reply into a ReplyRelease, which releases it
// (deleteLater) when the slot returns, whichever way it returns. The API
// client's HandleError releases a failed reply too; a second deleteLater is
// harmless.
//
//     void SomeForm::OnGetThingRequestFinished()
//     {
//         const ReplyRelease reply = TakeReply(sender());
//         if (reply->error() != QNetworkReply::NoError) { ...; return; }
//         ... reply->readAll() ...
//     }
//
// A lambda connected to finished() holds the reply it captured the same way:
// `const ReplyRelease release(reply);`.
struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};
using ReplyRelease = std::unique_ptr<QNetworkReply, ReplyDeleter>;

// The reply whose finished() runs the calling slot; null when the sender is
// not a reply.
inline ReplyRelease TakeReply(QObject* sender)
{
    return ReplyRelease(qobject_cast<QNetworkReply*>(sender));
}

// Connects a reply's finished() to a slot of the form that sent it and makes
// the form the reply's parent, so a reply still in flight goes with a form
// that is closed before the answer came (the slot then never runs). Once
// the answer is there the reply belongs to the slot's ReplyRelease alone,
// so a form that goes while its slot shows a message box does not take the
// reply with it.
template <typename Receiver, typename Slot>
void ConnectOwnedReply(QNetworkReply* reply, Receiver* receiver, Slot slot)
{
    reply->setParent(receiver);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply] { reply->setParent(nullptr); });
    QObject::connect(reply, &QNetworkReply::finished, receiver, slot);
}
