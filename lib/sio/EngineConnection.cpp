/*
 * Runs one Engine.IO session over a WebSocket and carries Socket.IO namespaces on it, as a state
 * machine on the network thread. StartAttempt enters Connecting, the server's open packet leads to
 * Open, and a failure or loss to Waiting, from which a timer starts the next attempt; Close leads
 * back to Idle. Received text goes through OnText and OnSocketPacket, binary frames through
 * OnBinary, and complete events through Deliver to ClientState. Listeners and handlers run inside
 * these methods and may call Open or Close, so several steps check the phase again after a
 * listener has run.
 */
#include "EngineConnection.h"

#include "ClientState.h"
#include "Log.h"

#include <QElapsedTimer>
#include <QNetworkRequest>
#include <QSslSocket>
#include <QWebSocket>

namespace sio {

namespace {

// A long run of received frames is answered in writes of at most this many
// events, so that neither the answers nor the reports waiting for them pile
// up before the thread comes back to its event loop.
constexpr unsigned kFlushEvery = 256;

// A server that reads slowly holds back the answers, and a pong would wait
// behind them: with this much unsent, reading stops until half of it left.
constexpr qint64 kUnsentBound = 1024 * 1024;

// A wait for room looks again at what has left this often.
constexpr unsigned long kRecheckMs = 10;

// Where a URL goes, for log lines: never its query or headers, which may carry
// the session.
QString Where(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment).toString();
}

}  // namespace

EngineConnection::EngineConnection(ClientState* shared)
    : shared_(shared),
      ping_timer_(this),
      reconnect_timer_(this),
      handshake_timer_(this),
      unknown_packets_(&lcSio, QtDebugMsg, QStringLiteral("unknown Engine.IO packet ignored")),
      missing_attachments_(&lcSio, QtWarningMsg,
                           QStringLiteral("binary packet with missing attachments dropped")),
      malformed_packets_(&lcSio, QtWarningMsg, QStringLiteral("malformed Socket.IO packet ignored")),
      unexpected_binaries_(&lcSio, QtWarningMsg, QStringLiteral("unexpected binary frame ignored")),
      malformed_events_(&lcSio, QtWarningMsg, QStringLiteral("malformed event ignored"))
{
    ping_timer_.setSingleShot(true);
    reconnect_timer_.setSingleShot(true);
    handshake_timer_.setSingleShot(true);
    connect(&ping_timer_, &QTimer::timeout, this, [this] { Lose("no ping from the server"); });
    connect(&reconnect_timer_, &QTimer::timeout, this, &EngineConnection::OnReconnectTimer);
    connect(&handshake_timer_, &QTimer::timeout, this,
            [this] { AttemptFailed(QStringLiteral("handshake timed out")); });
}

EngineConnection::~EngineConnection()
{
    if (ws_)
        ws_->abort();
}

// Doubles first once for each attempt after the first and caps the result: with 5000 and 25000 the
// attempts wait 5000, 10000, 20000 and then 25000 ms. The loop ends once max is reached, so a high
// attempt number costs nothing and the 64-bit delay cannot overflow.
unsigned EngineConnection::RetryDelay(unsigned attempt, unsigned first, unsigned max)
{
    quint64 delay = first;
    for (unsigned i = 1; i < attempt && delay < max; ++i)
        delay *= 2;
    return static_cast<unsigned>(qMin<quint64>(delay, max));
}

void EngineConnection::Open(const ConnectionSettings& settings)
{
    // A connection that is waiting to retry counts too: Close stops its timer and reports it
    // closed before the new settings replace the old, which its log line still uses.
    if (phase_ != Phase::Idle)
        Close();
    settings_ = settings;
    first_attempt_ = true;
    attempt_ = 0;
    StartAttempt();
}

void EngineConnection::Close()
{
    FlushWrites();  // what was answered before the close is reported before it
    if (phase_ == Phase::Idle)
        return;
    ping_timer_.stop();
    reconnect_timer_.stop();
    handshake_timer_.stop();
    const bool was_open = phase_ == Phase::Open;
    if (was_open && ws_) {
        // Leave each namespace, so the server sees a client-side disconnect.
        for (const std::string& nsp : joined_) {
            packet::SocketPacket leave;
            leave.type = packet::SocketType::Disconnect;
            leave.nsp = nsp;
            SendText(packet::EncodeSocketPacket(leave));
        }
    }
    ReleaseSocket(was_open);
    phase_ = Phase::Idle;
    first_attempt_ = true;
    attempt_ = 0;
    qCDebug(lcSio) << "closed" << Where(settings_.url);
    LeaveNamespaces();
    shared_->Fire(&ClientState::Listeners::closed, kCloseNormal);
}

// joined_ holds what was asked for, open_ what the server has confirmed. A name goes into joined_
// at once, so the posted join of a new socket and the loop in OnEngineOpen do not ask twice.
void EngineConnection::JoinNamespace(const std::string& nsp)
{
    if (phase_ != Phase::Open || joined_.count(nsp))
        return;
    joined_.insert(nsp);
    packet::SocketPacket join;
    join.type = packet::SocketType::Connect;
    join.nsp = nsp;
    SendText(packet::EncodeSocketPacket(join));
}

void EngineConnection::Send(const std::string& nsp, const packet::Frames& frames)
{
    if (phase_ != Phase::Open || !ws_ || !open_.count(nsp)) {
        qCDebug(lcSio) << "namespace" << QString::fromStdString(nsp) << "is not open; message dropped";
        return;
    }
    ws_->sendTextMessage(frames.text);
    for (const QByteArray& bytes : frames.binaries)
        ws_->sendBinaryMessage(bytes);
    FlushSoon();
}

void EngineConnection::FlushSoon()
{
    if (flush_queued_)
        return;
    flush_queued_ = true;
    QMetaObject::invokeMethod(this, &EngineConnection::FlushWrites, Qt::QueuedConnection);
}

void EngineConnection::FlushWrites()
{
    // Cleared before the jobs run: a job may send, and that must queue a flush of its own.
    flush_queued_ = false;
    delivered_since_flush_ = 0;
    if (ws_)
        ws_->flush();
    shared_->RunAfterSent();
}

void EngineConnection::StartAttempt()
{
    phase_ = Phase::Connecting;
    ++session_;
    pending_.reset();
    attachments_.clear();

    ws_ = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    ws_->setSslConfiguration(settings_.ssl);
    connect(ws_, &QWebSocket::textMessageReceived, this, &EngineConnection::OnText);
    connect(ws_, &QWebSocket::binaryMessageReceived, this, &EngineConnection::OnBinary);
    connect(ws_, &QWebSocket::disconnected, this, &EngineConnection::OnTransportLost);
    connect(ws_, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            &EngineConnection::OnTransportLost);
    connect(ws_, &QWebSocket::sslErrors, this, &EngineConnection::OnSslErrors);

    QNetworkRequest request(settings_.url);
    for (const auto& header : settings_.headers)
        request.setRawHeader(header.first, header.second);
    qCDebug(lcSio) << "connecting to" << Where(settings_.url);
    // Stopped only by the open packet or by the end of the attempt, so the timeout spans TCP, TLS,
    // the WebSocket upgrade and the wait for the Engine.IO open packet.
    handshake_timer_.start(static_cast<int>(settings_.connect_timeout_ms));
    ws_->open(request);
    // QWebSocket makes its TCP (or TLS) socket its child: what that holds
    // unsent is the backlog of the writes.
    tcp_ = ws_->findChild<QAbstractSocket*>();
}

void EngineConnection::OnSslErrors(const QList<QSslError>& errors)
{
    // Never ignored: the connection fails and is retried like any other failure.
    for (const QSslError& error : errors)
        qCWarning(lcSio) << "TLS error with" << Where(settings_.url) << ":" << error.errorString();
}

void EngineConnection::OnTransportLost()
{
    if (!ws_ || sender() != ws_)
        return;
    const QString why = ws_->errorString();
    if (phase_ == Phase::Open)
        Lose("transport closed");
    else if (phase_ == Phase::Connecting)
        AttemptFailed(why);
}

void EngineConnection::OnText(const QString& text)
{
    if (text.isEmpty())
        return;
    const auto type = static_cast<packet::EngineType>(text.at(0).toLatin1());
    switch (type) {
        case packet::EngineType::Open:
            if (phase_ == Phase::Connecting)
                OnEngineOpen(text.mid(1));
            break;
        case packet::EngineType::Close:
            if (phase_ == Phase::Open)
                Lose("the server closed the session");
            break;
        case packet::EngineType::Ping:
            if (phase_ == Phase::Open) {
                SendText(QString(QLatin1Char(static_cast<char>(packet::EngineType::Pong))) + text.mid(1));
                // Sent at once rather than with the next queued flush, as the server waits for the
                // pong within its own timeout.
                ws_->flush();
                ping_timer_.start(ping_window_ms_);
            }
            break;
        case packet::EngineType::Message:
            if (phase_ == Phase::Open)
                OnSocketPacket(text.mid(1));
            break;
        case packet::EngineType::Pong:
        case packet::EngineType::Upgrade:
        case packet::EngineType::Noop:
            break;
        default:
            if (unknown_packets_.First())
                qCDebug(lcSio) << "unknown Engine.IO packet ignored";
            break;
    }
}

void EngineConnection::OnEngineOpen(const QString& payload)
{
    packet::OpenInfo info;
    if (!packet::ParseOpen(payload, &info)) {
        AttemptFailed(QStringLiteral("malformed open packet"));
        return;
    }
    handshake_timer_.stop();
    phase_ = Phase::Open;
    first_attempt_ = false;
    attempt_ = 0;
    // The server may be silent for an interval plus the timeout: with 25000 and 20000 ms the
    // connection is given up after 45000 ms.
    ping_window_ms_ = info.ping_interval_ms + info.ping_timeout_ms;
    ping_timer_.start(ping_window_ms_);
    qCDebug(lcSio) << "open" << Where(settings_.url);
    shared_->Fire(&ClientState::Listeners::opened);
    if (phase_ != Phase::Open)
        return;  // closed by the listener
    for (const std::string& nsp : shared_->Namespaces())
        JoinNamespace(nsp);
}

void EngineConnection::OnSocketPacket(const QString& text)
{
    // A text frame while attachments are still due means the rest will not come: the frames of one
    // packet are consecutive.
    if (pending_) {
        if (missing_attachments_.First())
            qCWarning(lcSio) << "binary packet with missing attachments dropped";
        pending_.reset();
        attachments_.clear();
    }
    packet::SocketPacket p;
    if (!packet::ParseSocketPacket(text, &p)) {
        if (malformed_packets_.First())
            qCWarning(lcSio) << "malformed Socket.IO packet ignored";
        return;
    }
    switch (p.type) {
        case packet::SocketType::Connect:
            if (joined_.count(p.nsp) && !open_.count(p.nsp)) {
                open_.insert(p.nsp);
                refusals_.erase(p.nsp);
                shared_->Fire(&ClientState::Listeners::socket_opened, p.nsp);
            }
            break;
        case packet::SocketType::ConnectError:
            qCWarning(lcSio) << "namespace" << QString::fromStdString(p.nsp)
                             << "refused:" << packet::RefusalReason(p.data);
            OnNamespaceRefused(p.nsp);
            break;
        case packet::SocketType::Disconnect:
            joined_.erase(p.nsp);
            if (open_.erase(p.nsp))
                shared_->Fire(&ClientState::Listeners::socket_closed, p.nsp);
            break;
        case packet::SocketType::Event:
        case packet::SocketType::BinaryEvent:
            // The packet waits for its binary frames even if its namespace is not open; Deliver
            // checks that afterwards, so the frames are still matched to it.
            if (p.attachments > 0) {
                pending_ = p;
                attachments_.clear();
            } else {
                Deliver(p, {});
            }
            break;
        case packet::SocketType::Ack:
        case packet::SocketType::BinaryAck:
            // This client never asks for acknowledgements; a binary one still
            // has its attachments to skip.
            if (p.attachments > 0) {
                pending_ = p;
                attachments_.clear();
            }
            break;
    }
}

void EngineConnection::OnNamespaceRefused(const std::string& nsp)
{
    if (!joined_.erase(nsp))
        return;
    // Asked for again like a lost connection, with the same growing delay.
    const unsigned delay = RetryDelay(++refusals_[nsp], settings_.first_delay_ms, settings_.max_delay_ms);
    // The timer is not cancelled when the connection goes; session_ changes in ReleaseSocket and
    // StartAttempt, so a late one leaves the next connection alone, which joins the namespaces
    // itself.
    const quint64 session = session_;
    QTimer::singleShot(static_cast<int>(delay), this, [this, nsp, session] {
        if (session == session_)
            JoinNamespace(nsp);
    });
}

void EngineConnection::OnBinary(const QByteArray& bytes)
{
    if (phase_ != Phase::Open)
        return;
    if (!pending_) {
        if (unexpected_binaries_.First())
            qCWarning(lcSio) << "unexpected binary frame ignored";
        return;
    }
    attachments_.push_back(bytes);
    if (static_cast<int>(attachments_.size()) < pending_->attachments)
        return;
    // The packet and its attachments are taken out first: the handler run by Deliver may close the
    // connection, which resets both members.
    const packet::SocketPacket p = *pending_;
    std::vector<QByteArray> attachments;
    attachments.swap(attachments_);
    pending_.reset();
    if (p.type == packet::SocketType::BinaryEvent)
        Deliver(p, attachments);
}

void EngineConnection::Deliver(const packet::SocketPacket& p, const std::vector<QByteArray>& attachments)
{
    if (!open_.count(p.nsp))
        return;
    const std::optional<sio::event> e = packet::DecodeEvent(p, attachments);
    if (!e) {
        if (malformed_events_.First())
            qCWarning(lcSio) << "malformed event ignored on" << QString::fromStdString(p.nsp);
        return;
    }
    EndRefusalRuns();
    shared_->Dispatch(*e);
    if (IsFull())
        WaitForRoom();
    else if (++delivered_since_flush_ >= kFlushEvery)
        FlushWrites();
}

// A TLS socket holds data in two places, plain bytes not yet encrypted and encrypted bytes not yet
// written: 300 KiB of one and 200 KiB of the other count as 500 KiB. Without a TCP socket the
// WebSocket's own figure stands in, and without either nothing is unsent.
qint64 EngineConnection::Unsent() const
{
    if (!tcp_)
        return ws_ ? ws_->bytesToWrite() : 0;
    const auto* tls = qobject_cast<const QSslSocket*>(tcp_);
    return tcp_->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0);
}

bool EngineConnection::IsFull() const
{
    return shared_->GetBacklog()->IsFull() || Unsent() >= kUnsentBound;
}

// For unsent bytes, reading stops at 1048576 and goes on at 524288; the gap keeps it from stopping
// and starting with every event.
bool EngineConnection::HasRoom() const
{
    return shared_->GetBacklog()->HasRoom() && Unsent() <= kUnsentBound / 2;
}

// Blocks the network thread inside Deliver. No timer or queued job runs meanwhile, so the loop
// does the writing with flush, measures the server's silence itself and gives way to
// ClientState::Run through Interrupted. It may then return with a limit still reached, and the
// next event delivered comes back here.
void EngineConnection::WaitForRoom()
{
    // Nothing more is read meanwhile, so TCP holds the rest back. What was
    // answered leaves first, and the reports waiting for it go on to the
    // threads whose progress releases the holds.
    FlushWrites();
    Backlog& backlog = *shared_->GetBacklog();
    if (HasRoom() || backlog.Interrupted())
        return;
    // A server that takes no byte of the answers for a whole ping window is
    // gone or past its own ping timeout: nothing would end the wait.
    QElapsedTimer since_sent;
    since_sent.start();
    qint64 unsent = Unsent();
    // FlushWrites runs jobs that may close the connection, which leaves ws_ null while events are
    // still held.
    while (ws_ && !HasRoom() && !backlog.Interrupted()) {
        backlog.WaitForRelease(kRecheckMs);
        ws_->flush();
        const qint64 now_unsent = Unsent();
        // Progress is fewer bytes left than in the last round. At half the bound or less the wait
        // is for the handlers alone, which says nothing about the server, so the clock starts over
        // then as well.
        if (now_unsent < unsent || now_unsent <= kUnsentBound / 2)
            since_sent.restart();
        unsent = now_unsent;
        if (since_sent.elapsed() > ping_window_ms_) {
            Lose("the server took nothing of what was sent");
            return;
        }
    }
    // A pause of this thread's own is no silence of the server.
    if (phase_ == Phase::Open)
        ping_timer_.start(ping_window_ms_);
}

void EngineConnection::EndRefusalRuns()
{
    for (RepeatedLine* line : {&unknown_packets_, &missing_attachments_, &malformed_packets_,
                               &unexpected_binaries_, &malformed_events_})
        line->EndRun();
}

void EngineConnection::LeaveNamespaces()
{
    EndRefusalRuns();
    // The sets are emptied before the first listener runs, since a listener may start a new
    // connection from here, whose namespaces must not be cleared; the loop goes over a copy.
    const std::set<std::string> was_open = open_;
    joined_.clear();
    open_.clear();
    refusals_.clear();
    pending_.reset();
    attachments_.clear();
    for (const std::string& nsp : was_open)
        shared_->Fire(&ClientState::Listeners::socket_closed, nsp);
}

void EngineConnection::Lose(const char* why)
{
    if (phase_ != Phase::Open)
        return;
    qCDebug(lcSio) << "connection lost:" << why;
    ping_timer_.stop();
    ReleaseSocket(false);
    // Waiting is set before the listeners run: one that calls Close or Connect changes it, and the
    // checks below then keep this loss from scheduling an attempt.
    phase_ = Phase::Waiting;
    LeaveNamespaces();
    if (phase_ != Phase::Waiting)
        return;
    shared_->Fire(&ClientState::Listeners::closed, kCloseDropped);
    if (phase_ != Phase::Waiting)
        return;
    ScheduleReconnect();
}

void EngineConnection::AttemptFailed(const QString& why)
{
    if (phase_ != Phase::Connecting)
        return;
    qCDebug(lcSio) << "connection to" << Where(settings_.url) << "failed:" << why;
    handshake_timer_.stop();
    ReleaseSocket(false);
    phase_ = Phase::Waiting;
    if (first_attempt_) {
        // Cleared before the call, so that failed is reported at most once per Connect.
        // OnEngineOpen clears it too: a retry that fails after a loss shows only in the reconnect
        // reports.
        first_attempt_ = false;
        shared_->Fire(&ClientState::Listeners::failed);
        if (phase_ != Phase::Waiting)
            return;
    }
    ScheduleReconnect();
}

void EngineConnection::ScheduleReconnect()
{
    ++attempt_;
    const unsigned delay = RetryDelay(attempt_, settings_.first_delay_ms, settings_.max_delay_ms);
    // Reported before the timer starts, so a listener that closes here leaves no timer behind.
    shared_->Fire(&ClientState::Listeners::reconnect, attempt_, delay);
    if (phase_ != Phase::Waiting)
        return;
    reconnect_timer_.start(static_cast<int>(delay));
}

void EngineConnection::OnReconnectTimer()
{
    if (phase_ != Phase::Waiting)
        return;
    shared_->Fire(&ClientState::Listeners::reconnecting);
    if (phase_ != Phase::Waiting)
        return;
    StartAttempt();
}

void EngineConnection::ReleaseSocket(bool graceful)
{
    if (!ws_)
        return;
    QWebSocket* ws = ws_;
    // The members are cleared and the signals cut before the socket is closed: what close or abort
    // emits must not come back as a new loss, and Unsent must not use the TCP socket of a deleted
    // parent.
    ws_ = nullptr;
    tcp_ = nullptr;
    ++session_;
    disconnect(ws, nullptr, this, nullptr);
    if (graceful) {
        // Let the close handshake finish, but not for long.
        connect(ws, &QWebSocket::disconnected, ws, &QObject::deleteLater);
        QTimer::singleShot(2000, ws, &QObject::deleteLater);
        ws->close();
    } else {
        ws->abort();
        // Deleted later, because this may run inside a signal of the same socket.
        ws->deleteLater();
    }
}

// Unlike Send, asks for no flush: the pong is flushed by its caller, the other packets leave when
// the event loop writes. Without a socket the text is dropped.
void EngineConnection::SendText(const QString& text)
{
    if (ws_)
        ws_->sendTextMessage(text);
}

}  // namespace sio
