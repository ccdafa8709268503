#pragma once

#include "ChatEnvelopeJson.h"
#include "FakePlatform.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "veloraedu.pb.h"
#include "zepmsg.pb.h"

namespace realtimetest {

constexpr int kWaitMs = 15000;
// A connection's start, which may take a failed first attempt (its handshake
// bound is 20 s) and a retry on a loaded machine.
constexpr int kConnectWaitMs = 60000;

// The calls of a signal that the real-time client emits on its network
// threads, as QSignalSpy lists them, but received queued on the test's thread:
// a QSignalSpy would be filled on the emitting thread while the test reads it.
class QueuedSpy : public QObject, public QList<QList<QVariant>> {
public:
    template <typename Sender, typename... Args>
    QueuedSpy(const Sender* sender, void (Sender::*signal)(Args...))
    {
        connect(
            sender, signal, this, [this](Args... args) { append({QVariant::fromValue(args)...}); },
            Qt::QueuedConnection);
    }
};

// Starts the local platform, points the client's settings at it and registers
// the record types; false when the server does not start.
bool StartPlatform(vltest::FakePlatform* platform);

// Logs a user in as far as the real-time client cares: the process-wide
// session record holds this id and nickname.
void LogIn(int user_id, const QString& nickname);

// What the server received on a namespace, parsed.
QList<comproto::ZEPMSG> ChatEnvelopes(const vltest::FakePlatform& platform);
QList<eduproto::VLEDUMSG> EduEnvelopes(const vltest::FakePlatform& platform);

// The pull-history requests and the acknowledgements among them.
bool IsPullHistory(const comproto::ZEPMSG& envelope);
QList<comproto::ZEPMSG> Acknowledgements(const vltest::FakePlatform& platform);

using vltest::Activity;
using vltest::Block;
using vltest::ChatEnvelope;
using vltest::CircleFields;
using vltest::Comment;
using vltest::Like;

// What spies on SignalForwarder::ReceiveGroupMessages and NewMessageList
// received, in order: "group:count" per pair, and per notice its type, ids,
// sender, text ("-" when empty) and read flag.
QStringList Pairs(const QueuedSpy& spy);
QStringList Notices(const QueuedSpy& spy);

}  // namespace realtimetest
