#pragma once

#include "Packet.h"
#include "RepeatedLine.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslConfiguration>
#include <QSslError>
#include <QTimer>
#include <QUrl>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QAbstractSocket;
class QWebSocket;

namespace sio {

class ClientState;

struct ConnectionSettings {
    QUrl url;  // ws(s) URL with the Engine.IO query
    QList<QPair<QByteArray, QByteArray>> headers;
    QSslConfiguration ssl;
    unsigned first_delay_ms = 5000;
    unsigned max_delay_ms = 25000;
    unsigned connect_timeout_ms = 20000;
};

// The Engine.IO connection of one client and the namespaces joined over it.
// Lives on the client's network thread; every method runs there.
class EngineConnection : public QObject {
    Q_OBJECT

public:
    explicit EngineConnection(ClientState* shared);
    ~EngineConnection() override;

    void Open(const ConnectionSettings& settings);
    void Close();
    void JoinNamespace(const std::string& nsp);
    // Writes the frames; they leave with the next FlushWrites.
    void Send(const std::string& nsp, const packet::Frames& frames);
    // Queues one FlushWrites behind what the thread is handling now, such as
    // the rest of a batch of received frames.
    void FlushSoon();
    // Hands the written frames to the transport, then runs the jobs waiting
    // for them (socket::AfterSent).
    void FlushWrites();

    // The retry delay of a 1-based attempt: doubling from `first`, at most `max`.
    static unsigned RetryDelay(unsigned attempt, unsigned first, unsigned max);

private:
    enum class Phase { Idle, Connecting, Open, Waiting };

    void StartAttempt();
    void OnText(const QString& text);
    void OnBinary(const QByteArray& bytes);
    void OnTransportLost();
    void OnSslErrors(const QList<QSslError>& errors);
    void OnEngineOpen(const QString& payload);
    void OnSocketPacket(const QString& text);
    void OnNamespaceRefused(const std::string& nsp);
    void Deliver(const packet::SocketPacket& p, const std::vector<QByteArray>& attachments);
    // The bounds of what waits on this thread: the events the handlers
    // hold, and what the transport has not sent yet.
    bool IsFull() const;
    bool HasRoom() const;
    qint64 Unsent() const;
    void WaitForRoom();
    void Lose(const char* why);
    void AttemptFailed(const QString& why);
    void ScheduleReconnect();
    void OnReconnectTimer();
    void ReleaseSocket(bool graceful);
    void LeaveNamespaces();
    void SendText(const QString& text);
    void EndRefusalRuns();

    ClientState* shared_;
    ConnectionSettings settings_;
    Phase phase_ = Phase::Idle;
    QWebSocket* ws_ = nullptr;
    QAbstractSocket* tcp_ = nullptr;  // ws_'s own socket, for what it has not sent
    bool first_attempt_ = true;       // a failure of the first attempt after Open() reports "failed"
    unsigned attempt_ = 0;            // retries since the last successful open
    int ping_window_ms_ = 0;          // pingInterval + pingTimeout of the open packet
    QTimer ping_timer_;
    QTimer reconnect_timer_;
    QTimer handshake_timer_;
    std::set<std::string> joined_;                 // CONNECT sent or confirmed
    std::set<std::string> open_;                   // confirmed by the server
    std::map<std::string, unsigned> refusals_;     // refused joins since the namespace last opened
    quint64 session_ = 0;                          // counts transports, so a timer of an old one does nothing
    std::optional<packet::SocketPacket> pending_;  // binary packet waiting for attachments
    std::vector<QByteArray> attachments_;
    bool flush_queued_ = false;
    // What a server sends that cannot be read is logged once per run, with
    // the count of its repeats.
    RepeatedLine unknown_packets_;
    RepeatedLine missing_attachments_;
    RepeatedLine malformed_packets_;
    RepeatedLine unexpected_binaries_;
    RepeatedLine malformed_events_;
    unsigned delivered_since_flush_ = 0;
};

}  // namespace sio
