/*
 * Turns the callbacks of a client into text lines that a test can compare as a list. The lambdas
 * set by Attach and Listen end in Add, which appends the line and notes the calling thread under
 * the mutex. The getters take the same mutex and return copies, so a test can poll while callbacks
 * run on another thread. The lambdas capture this, so the log must outlive the callbacks of the
 * client.
 */
#include "ListenerLog.h"

#include <QThread>

void ListenerLog::Attach(sio::client& client)
{
    client.SetOpenListener([this] { Add(QStringLiteral("opened")); });
    client.SetFailListener([this] { Add(QStringLiteral("failed")); });
    client.SetReconnectingListener([this] { Add(QStringLiteral("reconnecting")); });
    client.SetReconnectListener([this](unsigned attempt, unsigned delay) {
        Add(QStringLiteral("reconnect %1 %2").arg(attempt).arg(delay));
    });
    client.SetCloseListener(
        [this](sio::CloseReason reason) { Add(QStringLiteral("closed %1").arg(static_cast<int>(reason))); });
    client.SetSocketOpenListener([this](const std::string& nsp) {
        Add(QStringLiteral("socket opened ") + QString::fromStdString(nsp));
    });
    client.SetSocketCloseListener([this](const std::string& nsp) {
        Add(QStringLiteral("socket closed ") + QString::fromStdString(nsp));
    });
}

void ListenerLog::Listen(sio::socket* socket, const std::string& name)
{
    socket->On(name, [this](const sio::event& e) {
        {
            // The inner block frees the mutex before Add takes it again, as a plain QMutex is not
            // recursive. Storing the payload first means that whoever sees the event line finds
            // its payload already there.
            QMutexLocker locker(&mutex_);
            const sio::message* first = e.GetMessage();
            // An event without arguments still adds false and an empty array, so both lists keep
            // one entry per event.
            payload_kinds_.append(first && first->IsBinary());
            payloads_.append(first ? QByteArray::fromStdString(first->GetBinary()) : QByteArray());
        }
        Add(QStringLiteral("event ") + QString::fromStdString(e.GetNamespace()) + QLatin1Char(' ') +
            QString::fromStdString(e.GetName()));
    });
}

void ListenerLog::Add(const QString& line)
{
    QMutexLocker locker(&mutex_);
    lines_.append(line);
    threads_.insert(QThread::currentThread());
}

QStringList ListenerLog::Lines() const
{
    QMutexLocker locker(&mutex_);
    return lines_;
}

QStringList ListenerLog::Starting(const QString& prefix) const
{
    QStringList result;
    // Lines() returns a copy, so filtering runs without the lock.
    for (const QString& line : Lines()) {
        if (line.startsWith(prefix))
            result.append(line);
    }
    return result;
}

QList<QByteArray> ListenerLog::Payloads() const
{
    QMutexLocker locker(&mutex_);
    return payloads_;
}

QList<bool> ListenerLog::PayloadKinds() const
{
    QMutexLocker locker(&mutex_);
    return payload_kinds_;
}

QSet<QThread*> ListenerLog::Threads() const
{
    QMutexLocker locker(&mutex_);
    return threads_;
}

void ListenerLog::Clear()
{
    QMutexLocker locker(&mutex_);
    lines_.clear();
    payloads_.clear();
    payload_kinds_.clear();
    threads_.clear();
}
