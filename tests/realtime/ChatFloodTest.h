#pragma once

#include "FakePlatform.h"

#include <QObject>

// A flood of valid envelopes that the client's consumers cannot keep up
// with: what waits for them stays within the chat connection's bound, the
// connection answers the server's pings throughout, and every envelope the
// client acknowledged reaches the user interface.
class ChatFloodTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void SlowConsumersHoldBackTheReading();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
