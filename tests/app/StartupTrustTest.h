#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace vltest {
class FakePlatform;
}

// The client executable's automatic login, its first request and both
// real-time connections, under each source of trust: the CAs of
// "server/ca_certificates" and the system store (one of the test's own,
// mounted over the system's certificate folder in a mount namespace of the
// client's, for Qt looks the system's CAs up there by hash), and neither.
class StartupTrustTest : public QObject {
    Q_OBJECT
public:
    StartupTrustTest();
    ~StartupTrustTest() override;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void AutomaticLoginTrustsTheSettingAndTheSystemStoreAlone_data();
    void AutomaticLoginTrustsTheSettingAndTheSystemStoreAlone();

private:
    // Starts the client; with `system_store`, in a mount namespace in which
    // that folder is the system's certificate folder.
    bool StartClient(const QString& system_store);

    std::unique_ptr<vltest::FakePlatform> platform_;
    QTemporaryDir files_;
    QString platform_store_;  // a system certificate folder holding the platform's CA
    QString unrelated_ca_;    // a CA that issued nothing the platform presents
    bool can_mount_ = false;
    std::unique_ptr<QProcess> client_;
    QByteArray client_log_;
};
