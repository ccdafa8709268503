#pragma once

#include "Backlog.h"
#include "Client.h"
#include "Socket.h"

#include <QRecursiveMutex>
#include <QSslConfiguration>
#include <QThread>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sio {

class EngineConnection;

// What a client shares with its sockets and its network thread. Listeners and
// handlers are called with the lock held, so that clearing them (which takes
// the lock) waits for a running one and no call starts afterwards. The lock
// is recursive: a handler may use its client and sockets.
class ClientState {
public:
    ClientState();
    ~ClientState();

    struct Listeners {
        client::ConnectionListener opened;
        client::ConnectionListener failed;
        client::ConnectionListener reconnecting;
        client::ReconnectListener reconnect;
        client::CloseListener closed;
        client::SocketListener socket_opened;
        client::SocketListener socket_closed;
    };

    // Calls a listener, if set, with the lock held.
    template <typename Listener, typename... Args>
    void Fire(Listener Listeners::*which, Args&&... args)
    {
        QMutexLocker locker(&mutex_);
        const Listener& listener = listeners_.*which;
        if (listener)
            listener(std::forward<Args>(args)...);
    }

    template <typename Listener>
    void SetListener(Listener Listeners::*which, Listener listener)
    {
        QMutexLocker locker(&mutex_);
        listeners_.*which = std::move(listener);
    }

    // Settings taken by the next Connect.
    struct Options {
        unsigned first_delay_ms = 5000;
        unsigned max_delay_ms = 25000;
        unsigned connect_timeout_ms = 20000;
        bool has_ssl = false;
        QSslConfiguration ssl;
    };
    template <typename Change>
    void UpdateOptions(Change change)
    {
        QMutexLocker locker(&mutex_);
        change(options_);
    }
    Options GetOptions()
    {
        QMutexLocker locker(&mutex_);
        return options_;
    }

    void ClearConnectionListeners();
    void ClearSocketListeners();

    socket* Socket(const std::string& nsp);
    std::vector<std::string> Namespaces();
    bool HasSocket(const std::string& nsp);
    void SetHandler(socket* s, const std::string& name, socket::EventHandler handler);
    void ClearHandlers(socket* s);
    // Calls the handler of the event's name on its namespace, if any.
    void Dispatch(const event& e);
    // Jobs of socket::AfterSent, kept until the writes before them are out.
    void AddAfterSent(socket* s, std::function<void()> job);
    // Runs the waiting jobs, in order, with the lock held: those of `s` alone,
    // or every socket's when null.
    void RunAfterSent(socket* s = nullptr);

    // The events the handlers hold (socket::Hold).
    const std::shared_ptr<Backlog>& GetBacklog() const { return backlog_; }

    // Runs `job` on the network thread: at once when called there, queued
    // otherwise. False (and nothing runs) before the first Connect.
    bool Post(std::function<void()> job);
    // Like Post, but waits until the job has run; a network thread that waits
    // for room in the backlog stops waiting for it.
    void Run(std::function<void()> job);
    // Starts the network thread on first use.
    EngineConnection* Connection();

private:
    QRecursiveMutex mutex_;
    Listeners listeners_;
    Options options_;
    std::map<std::string, std::unique_ptr<socket>> sockets_;
    std::vector<std::pair<socket*, std::function<void()>>> after_sent_;
    const std::shared_ptr<Backlog> backlog_ = std::make_shared<Backlog>();
    std::unique_ptr<QThread> thread_;
    EngineConnection* connection_ = nullptr;  // lives on thread_
};

}  // namespace sio
