// The chat connection's handlers: the pull-history request on each open of
// "/chat", and the acknowledgement, counts and notices of every envelope.
#include "VLSocketClient.h"

#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "realtime/EnvelopeLog.h"
#include "realtime/RealtimeConstants.h"
#include "realtime/rules/ChatEnvelopes.h"
#include "realtime/rules/ChatNoticeExtraction.h"
#include "sio/Client.h"

#include <QDateTime>

void VLSocketClient::OnChatSocketOpen(const std::string& nsp)
{
    qCDebug(lcRealtime).noquote() << QStringLiteral("[chat socket connected] namespace is ") +
                                         QString::fromStdString(nsp);
    if (nsp != realtime::kChatNamespace)
        return;
    const comproto::ZEPMSG request = BuildPullHistoryRequest(QDateTime::currentMSecsSinceEpoch());
    std::string bytes;
    if (request.SerializeToString(&bytes))
        SendChatMessage(bytes);
}

void VLSocketClient::OnChatSocketEvent(const sio::event& event)
{
    comproto::ZEPMSG received;
    if (!ReadEventEnvelope(event, "[chat socket event]", "chat socket消息失败", &received))
        return;

    // Every envelope is answered in full, also one sent again because the
    // server lost the first answer; what it holds is handed on only once.
    const comproto::ZEPMSG reply = BuildChatAcknowledgement(received, QDateTime::currentMSecsSinceEpoch());
    if (handled_login_ != chat_login_) {
        handled_chat_items_.Clear();
        handled_login_ = chat_login_;
    }
    const comproto::ZEPMSG fresh = handled_chat_items_.TakeNew(received);
    const QVector<VLGroupMessagePair> counts = ExtractCircleCounts(fresh, chat_user_id_);
    const QVector<VLNoticeMessage> notices = ExtractNoticeMessages(fresh);

    // The acknowledgement leaves before anything of the envelope reaches the
    // user interface. In a burst the answers to the envelopes read together
    // go out in one write, and their reports follow it in order.
    std::string bytes;
    if (reply.SerializeToString(&bytes))
        SendChatMessage(bytes);
    if (counts.isEmpty() && notices.isEmpty())
        return;
    chat_client_->Socket(realtime::kChatNamespace)->AfterSent([counts, notices] {
        if (!counts.isEmpty())
            emit SignalForwarder::instance()->ReceiveGroupMessages(counts);
        if (!notices.isEmpty())
            emit SignalForwarder::instance()->NewMessageList(notices);
    });
}

void VLSocketClient::SendChatMessage(const std::string& bytes)
{
    chat_client_->Socket(realtime::kChatNamespace)->Emit(realtime::kChatEvent, {sio::message::Binary(bytes)});
}
