/*
 * Drives sio::client against one FakePlatform shared by all tests: initTestCase starts it, init
 * resets it before each test row, and cleanupTestCase stops it.
 */
#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

namespace sio {
class client;
}
class ListenerLog;

// The client against the local platform's socket.io servers.
class ClientTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Restarts the platform if a failed test left it stopped, and restores the 25000/20000 ms
    // ping.
    void init();
    void cleanupTestCase();

    void ConnectsAndLeavesNamespace_data();
    void ConnectsAndLeavesNamespace();
    void CarriesBinaryEventsBothWays_data();
    void CarriesBinaryEventsBothWays();
    void HandsOverJsonArguments();
    void AnswersPings_data();
    void AnswersPings();
    void DropsSilentServer();
    void FollowsServerDisconnect_data();
    void FollowsServerDisconnect();
    void ReconnectsAfterServerRestart();
    void RetriesRefusedNamespace();
    void RefusesUntrustedServer_data();
    void RefusesUntrustedServer();
    void ClearedHandlersAndListenersStaySilent();
    // With a bound of 64, handling stops at 64 held events and, once released, at 128.
    void HeldEventsStopTheReadingAtTheBound();
    void UnsentAnswersStopTheReading();
    void ServerThatTakesNothingEndsTheWait();

private:
    std::unique_ptr<sio::client> MakeClient(ListenerLog* log) const;

    vltest::FakePlatform platform_;
};
