/*
 * Declares a Qt Test class whose test functions run in the order declared and share one platform,
 * with no init slot to reset it between them.
 */
#pragma once

#include <QObject>

#include <memory>

namespace vltest {
class FakePlatform;
}

// The local platform's TLS: trusted only through "server/ca_certificates",
// with verification on.
class TlsTrustTest : public QObject {
    Q_OBJECT
public:
    TlsTrustTest();
    // Out of line, since deleting platform_ needs the complete FakePlatform type.
    ~TlsTrustTest() override;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void SettingsPointEveryAddressAtTheServer();
    void UntrustedCaIsRefused_data();
    void UntrustedCaIsRefused();
    void InstalledCaIsTrusted_data();
    void InstalledCaIsTrusted();
    void InstalledCaLeavesTheSystemStoreUnread();
    void TrustedListIsReadOnceUntilTheFileChanges();
    void ArmedHandshakesFailOnAKeptConnection();
    void RestartKeepsPortAndCertificate();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
