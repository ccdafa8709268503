/*
 * Declares a Qt Test class that shares one fake platform and one client process among its tests,
 * with init and cleanup run around each data row.
 */
#pragma once

#include <QObject>

#include <memory>

class SocketDriver;
namespace vltest {
class FakePlatform;
}

// Both Socket.IO servers against a real socket.io-client.
class SocketTest : public QObject {
    Q_OBJECT
public:
    SocketTest();
    ~SocketTest() override;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void EventsTravelBothWays_data();
    void EventsTravelBothWays();
    void NamespaceOnTheOtherPathIsRefused_data();
    void NamespaceOnTheOtherPathIsRefused();
    void ServerSideEnd_data();
    void ServerSideEnd();
    void RefusedNamespaceFailsUntilAllowed();
    void PushedMessageIsEncodedWithTheSchema_data();
    void PushedMessageIsEncodedWithTheSchema();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
    // Declared after platform_, so it is destroyed first.
    std::unique_ptr<SocketDriver> driver_;
    // Raised before each use and not reset between rows.
    int next_id_ = 0;
};
