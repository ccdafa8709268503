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

#include <QCoreApplication>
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
    if (!chat_reader_.Read(event, &received))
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
    // go out in one write, and their reports follow it together, in order:
    // one signal of each kind for the lot, which the store takes in one
    // transaction.
    std::string bytes;
    if (reply.SerializeToString(&bytes))
        SendChatMessage(bytes);
    if (counts.isEmpty() && notices.isEmpty())
        return;
    sio::socket* socket = chat_client_->Socket(realtime::kChatNamespace);
    bool first_of_write = false;
    {
        const QMutexLocker lock(&chat_reports_mutex_);
        first_of_write = chat_reports_.holds.empty();
        chat_reports_.counts += counts;
        chat_reports_.notices += notices;
        chat_reports_.holds.push_back(socket->Hold());
    }
    if (first_of_write)
        socket->AfterSent([this] { ReportChatResults(); });
}

void VLSocketClient::ReportChatResults()
{
    ChatReports reports;
    {
        const QMutexLocker lock(&chat_reports_mutex_);
        std::swap(reports, chat_reports_);
    }
    if (!reports.counts.isEmpty())
        emit SignalForwarder::instance()->ReceiveGroupMessages(reports.counts);
    if (!reports.notices.isEmpty())
        emit SignalForwarder::instance()->NewMessageList(reports.notices);
    KeepUntilTaken(std::make_shared<std::vector<std::shared_ptr<const void>>>(std::move(reports.holds)));
}

void VLSocketClient::KeepUntilTaken(std::shared_ptr<std::vector<std::shared_ptr<const void>>> holds)
{
    // Each hop is queued behind what its thread was handed before, so it
    // runs once that has been handled; the holds go with the last one.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [holds] {
            if (QObject* store = instance()->chat_result_store_)
                QMetaObject::invokeMethod(
                    store, [holds] {}, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void VLSocketClient::SendChatMessage(const std::string& bytes)
{
    chat_client_->Socket(realtime::kChatNamespace)->Emit(realtime::kChatEvent, {sio::message::Binary(bytes)});
}
