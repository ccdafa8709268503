#pragma once

#include "FakePlatform.h"

#include <QObject>

// Opening and closing both connections: handshake parameters, the classroom
// connection state, reconnection and a log-out followed by a new login.
class ConnectionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void SendsConnectionParameters();
    void PullsHistoryOnEveryOpen();
    void ReportsClassroomStateAcrossRestart();
    void DisconnectThenConnectServesTheNewUser();
    void ExitClosesBothConnections();

private:
    vltest::FakePlatform platform_;
};
