/*
 * Keeps the sockets, listeners and handlers of a client behind one recursive mutex and hands work
 * to the network thread. The first call of Connection creates that thread and the connection
 * living on it; until then Post and Run do nothing. Afterwards jobs go in through Post or Run, and
 * events come back through Dispatch, which runs the handler under the mutex. Jobs that wait for
 * writes sit in after_sent_ until a flush of the connection, or the clearing of their socket's
 * handlers, runs them.
 */
#include "ClientState.h"

#include "EngineConnection.h"

#include <QMetaObject>

#include <algorithm>
#include <iterator>

namespace sio {

ClientState::ClientState() = default;

ClientState::~ClientState()
{
    if (!thread_)
        return;
    EngineConnection* connection = connection_;
    // The connection is closed and deleted on its own thread, where its timers and socket live,
    // while the event loop still runs; only then is the thread told to quit.
    Run([connection] {
        connection->Close();
        delete connection;
    });
    connection_ = nullptr;
    thread_->quit();
    thread_->wait();
}

void ClientState::ClearConnectionListeners()
{
    QMutexLocker locker(&mutex_);
    listeners_.opened = nullptr;
    listeners_.failed = nullptr;
    listeners_.reconnecting = nullptr;
    listeners_.reconnect = nullptr;
    listeners_.closed = nullptr;
}

void ClientState::ClearSocketListeners()
{
    QMutexLocker locker(&mutex_);
    listeners_.socket_opened = nullptr;
    listeners_.socket_closed = nullptr;
}

socket* ClientState::Socket(const std::string& nsp)
{
    const std::string name = nsp.empty() ? std::string("/") : nsp;
    bool created = false;
    socket* s = nullptr;
    {
        QMutexLocker locker(&mutex_);
        auto it = sockets_.find(name);
        if (it == sockets_.end()) {
            it = sockets_.emplace(name, std::unique_ptr<socket>(new socket(this, name))).first;
            created = true;
        }
        s = it->second.get();
    }
    // Before the first Connect, or while no connection is open, this joins nothing: OnEngineOpen
    // joins every name in sockets_ later.
    if (created) {
        Post([this, name] {
            if (connection_)
                connection_->JoinNamespace(name);
        });
    }
    return s;
}

std::vector<std::string> ClientState::Namespaces()
{
    QMutexLocker locker(&mutex_);
    std::vector<std::string> names;
    for (const auto& entry : sockets_)
        names.push_back(entry.first);
    return names;
}

void ClientState::SetHandler(socket* s, const std::string& name, socket::EventHandler handler)
{
    QMutexLocker locker(&mutex_);
    if (handler)
        s->handlers_[name] = std::move(handler);
    else
        s->handlers_.erase(name);
}

void ClientState::ClearHandlers(socket* s)
{
    QMutexLocker locker(&mutex_);
    RunAfterSent(s);
    s->handlers_.clear();
}

void ClientState::AddAfterSent(socket* s, std::function<void()> job)
{
    QMutexLocker locker(&mutex_);
    after_sent_.emplace_back(s, std::move(job));
}

void ClientState::RunAfterSent(socket* s)
{
    QMutexLocker locker(&mutex_);
    std::vector<std::pair<socket*, std::function<void()>>> jobs;
    if (s) {
        // Moves the entries of s to the end and keeps both orders: for socket A, A1 B1 A2 becomes
        // B1 A1 A2.
        auto mine = std::stable_partition(after_sent_.begin(), after_sent_.end(),
                                          [s](const auto& entry) { return entry.first != s; });
        std::move(mine, after_sent_.end(), std::back_inserter(jobs));
        after_sent_.erase(mine, after_sent_.end());
    } else {
        jobs.swap(after_sent_);
    }
    // A job may emit and wait again; that lands in after_sent_ for the next round.
    for (const auto& entry : jobs)
        entry.second();
}

void ClientState::Dispatch(const event& e)
{
    QMutexLocker locker(&mutex_);
    const auto s = sockets_.find(e.GetNamespace());
    if (s == sockets_.end())
        return;
    const auto handler = s->second->handlers_.find(e.GetName());
    if (handler == s->second->handlers_.end())
        return;
    // A handler may replace itself; call a copy.
    const socket::EventHandler call = handler->second;
    call(e);
}

EngineConnection* ClientState::Connection()
{
    if (!thread_) {
        thread_ = std::make_unique<QThread>();
        thread_->setObjectName(QStringLiteral("sio"));
        connection_ = new EngineConnection(this);
        connection_->moveToThread(thread_.get());
        thread_->start();
    }
    return connection_;
}

bool ClientState::Post(std::function<void()> job)
{
    if (!thread_)
        return false;
    if (QThread::currentThread() == thread_.get())
        job();
    else
        QMetaObject::invokeMethod(connection_, std::move(job), Qt::QueuedConnection);
    return true;
}

void ClientState::Run(std::function<void()> job)
{
    if (!thread_)
        return;
    // A blocking call queued to the thread's own event loop would never return.
    if (QThread::currentThread() == thread_.get()) {
        job();
        return;
    }
    // The network thread may be waiting in WaitForRoom for holds that this blocked thread would
    // have to release; the interrupt sends it back to its event loop, where the job runs.
    backlog_->BeginInterrupt();
    QMetaObject::invokeMethod(connection_, std::move(job), Qt::BlockingQueuedConnection);
    backlog_->EndInterrupt();
}

}  // namespace sio
