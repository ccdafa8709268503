#pragma once

#include "sio/Client.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QStringList>

class QThread;

// Records, in order, every listener call and event of a client, and the
// threads they ran on. Lines: "opened", "failed", "reconnecting",
// "reconnect <attempt> <delay>", "closed <reason>", "socket opened <nsp>",
// "socket closed <nsp>", "event <nsp> <name>".
class ListenerLog {
public:
    void Attach(sio::client& client);
    // Sets the handler of `name` on the socket; payloads of binary first
    // arguments are kept.
    void Listen(sio::socket* socket, const std::string& name);

    void Add(const QString& line);
    QStringList Lines() const;
    bool Has(const QString& line) const { return Lines().contains(line); }
    int Count(const QString& line) const { return Lines().count(line); }
    // The lines that start with `prefix`, in order.
    QStringList Starting(const QString& prefix) const;
    QList<QByteArray> Payloads() const;
    QList<bool> PayloadKinds() const;  // true: the first argument was binary
    QSet<QThread*> Threads() const;
    void Clear();

private:
    mutable QMutex mutex_;
    QStringList lines_;
    QList<QByteArray> payloads_;
    QList<bool> payload_kinds_;
    QSet<QThread*> threads_;
};
