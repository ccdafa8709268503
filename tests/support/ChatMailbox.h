#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace vltest {

class FakePlatform;

// The chat mailbox of a local platform started with `chat_mailbox` set
// (tests/fakeplatform/README.md): envelopes posted for the client, sent
// again on request, and what its journal says of them.
class ChatMailbox {
public:
    ChatMailbox(const FakePlatform* platform, const QString& journal_file);

    // Posts an envelope in the platform's JSON form of comproto.ZEPMSG;
    // its id, empty when the platform refused it.
    QString Post(const QJsonObject& envelope) const;
    // Sends a posted envelope again to every "/chat" connection, as a server
    // does that lost its acknowledgement; the number of connections.
    int Resend(const QString& id) const;
    // The ids of the envelopes not acknowledged yet.
    QStringList Waiting() const;
    // The acknowledgements the mailbox matched to the envelope, from its journal.
    int AcknowledgementsOf(const QString& id) const;

private:
    const FakePlatform* platform_;
    QString journal_file_;
};

}  // namespace vltest
