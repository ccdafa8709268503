#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// The meeting page in the overlay, against the local platform's web host:
// what the page receives (the session cookies and "userid", for the
// platform's hosts only, never on disk), which permissions it gets, and
// which addresses are refused.
class MeetingPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void PageGetsTheSessionCookies();
    void DevicesOnlyForThePagesOwnOrigin();
    void RefusesOtherAddresses_data();
    void RefusesOtherAddresses();
    void RefusesAnUntrustedCertificate();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
