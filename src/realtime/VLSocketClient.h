#pragma once

#include "model/VLBullet.h"
#include "model/VLGroupMessagePair.h"
#include "model/VLNoticeMessage.h"
#include "model/VLSocketClientConnectState.h"
#include "realtime/EnvelopeLog.h"
#include "realtime/rules/HandledChatItems.h"

#include <QJsonObject>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QVector>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "edu_common.pb.h"

namespace sio {
class client;
class event;
}  // namespace sio
namespace eduproto {
class MSGSYS;
}

// The client's two Socket.IO connections: "edu" to the classroom server
// (live-report traffic) and "chat" to the chat server (circle activities,
// comments and likes, and their acknowledgements). The object belongs to the
// GUI thread; each connection's listeners and handlers run on that
// connection's network thread, so the signals reach GUI receivers queued.
class VLSocketClient : public QObject {
    Q_OBJECT

public:
    static VLSocketClient* instance();
    ~VLSocketClient() override;

    // Registers every listener and handler on both clients and starts both
    // connections for this user and session.
    void Connect(int user_id, const std::string& session_id);
    // Removes every listener and handler, then closes both connections; nothing
    // of either connection runs once it returns.
    void Disconnect();

    // Closes both connections and ends their network threads, at exit while
    // the application object still exists: their close-and-delete jobs are
    // blocking calls into those threads, which are not delivered once it is
    // gone. Run by the application object's destruction unless called
    // before; the client is idle afterwards.
    void Shutdown();

    // Classroom messages, sent on "/edu" from the GUI thread.
    void SendEduMessage(int kind, const eduproto::CONTEXT& context, const QJsonObject& json);
    void QueryUserCount(const eduproto::CONTEXT& context, int activity_id, int file_id, int slide_index);
    void SendSlideJump(int page_index, const eduproto::CONTEXT& context);
    // The classroom connection's current state, for a form built while it runs.
    VLSocketClientConnectState edu_client_connect_state() const { return edu_client_connect_state_; }

    // The reconnection delays the next Connect gives both clients; the
    // library's 5000 ms growing to 25000 ms unless tests shorten them.
    void SetReconnectDelay(unsigned first_ms, unsigned max_ms);

    // The chat connection reads no further ahead than its results are taken:
    // once kChatBacklogBound envelopes' counts and notices wait for the GUI
    // thread (and for the thread of `store`, to which the GUI's slots hand
    // them on: the local store's manager), it stops reading until half of
    // them have been taken, and TCP holds the rest back on the server. GUI
    // thread; a store that goes is no longer waited for.
    void SetChatResultStore(QObject* store) { chat_result_store_ = store; }
    static constexpr unsigned kChatBacklogBound = 1024;

signals:
    void ReceiveBullet(VLBullet bullet);
    void UpdateUserCount(int user_count, int activity_id, int file_id);
    void EduClientConnectStateChange(VLSocketClientConnectState state);

private:
    VLSocketClient();

    // One connection's listeners and event handler, all bound to this object.
    struct Wiring {
        void (VLSocketClient::*open)();
        void (VLSocketClient::*fail)();
        void (VLSocketClient::*reconnecting)();
        void (VLSocketClient::*reconnect)(unsigned attempt, unsigned delay_ms);
        void (VLSocketClient::*close)(int reason);
        void (VLSocketClient::*socket_open)(const std::string& nsp);
        void (VLSocketClient::*socket_close)(const std::string& nsp);
        void (VLSocketClient::*event)(const sio::event& event);
        const std::string& nsp;
        const std::string& event_name;
    };

    void Wire(sio::client* client, const Wiring& wiring);
    // Removes every listener and handler Wire set, then closes the connection.
    static void Unwire(sio::client* client, const std::string& nsp);
    void Open(sio::client* client, const std::string& url, const std::string& cookie) const;
    void ConfigureClient(sio::client* client) const;
    void SetEduState(VLSocketClientConnectState state);

    void OnEduClientOpen();
    void OnEduClientFail();
    void OnEduClientReconnecting();
    void OnEduClientReconnect(unsigned attempt, unsigned delay_ms);
    void OnEduClientClose(int reason);
    void OnEduSocketOpen(const std::string& nsp);
    void OnEduSocketClose(const std::string& nsp);
    void OnChatClientOpen();
    void OnChatClientFail();
    void OnChatClientReconnecting();
    void OnChatClientReconnect(unsigned attempt, unsigned delay_ms);
    void OnChatClientClose(int reason);
    void OnChatSocketOpen(const std::string& nsp);
    void OnChatSocketClose(const std::string& nsp);

    void OnChatSocketEvent(const sio::event& event);
    void SendChatMessage(const std::string& bytes);

    // The counts and notices of the envelopes answered since the last write,
    // with the holds of those envelopes; reported together once the write
    // has left, in the envelopes' order.
    struct ChatReports {
        QVector<VLGroupMessagePair> counts;
        QVector<VLNoticeMessage> notices;
        std::vector<std::shared_ptr<const void>> holds;
    };
    void ReportChatResults();
    // Keeps the holds until the GUI thread has run what was queued to it
    // before and then the store's thread has too.
    static void KeepUntilTaken(std::shared_ptr<std::vector<std::shared_ptr<const void>>> holds);

    void OnEduSocketEvent(const sio::event& event);
    void OnEduSysMessage(const eduproto::MSGSYS& message);

    std::unique_ptr<sio::client> edu_client_;
    // Written on the classroom connection's network thread, read on any.
    std::atomic<VLSocketClientConnectState> edu_client_connect_state_{
        VLSocketClientConnectState::Disconnected};
    std::unique_ptr<sio::client> chat_client_;  // declared last: destroyed first
    // The user the chat connection was made for, read on its network thread.
    std::atomic<qint64> chat_user_id_{0};
    // Counts the Connect calls: the items handled belong to one login.
    std::atomic<unsigned> chat_login_{0};
    // Each on its connection's network thread (and by Disconnect once the
    // connections are closed).
    EnvelopeReader chat_reader_{"[chat socket event]", "chat socket消息失败"};
    EnvelopeReader edu_reader_{"[edu socket event]", "处理edu socket消息失败"};
    // Used on the chat network thread alone; emptied there when it sees a
    // new login.
    HandledChatItems handled_chat_items_;
    unsigned handled_login_ = 0;
    QPointer<QObject> chat_result_store_;  // GUI thread
    // Filled on the chat network thread, reported there or by the thread
    // that clears the handlers.
    QMutex chat_reports_mutex_;
    ChatReports chat_reports_;
    unsigned first_delay_ms_ = 5000;
    unsigned max_delay_ms_ = 25000;
};
