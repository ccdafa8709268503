#pragma once

#include <QObject>

// The short version of the reconnect soak (bench/reconnect runs the long
// one): kill-and-restart cycles of both Socket.IO servers with envelopes
// posted around them, and a stop that the client's back-off rides out.
class ReconnectSoakTest : public QObject {
    Q_OBJECT

private slots:
    void EveryEnvelopeIsAcknowledgedAcrossRestarts();
};
