#pragma once

#include <QNetworkReply>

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
