#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// No password, session id, CSRF token or QR-code login id reaches a log line
// on any road of the login window, failures included.
class LogSafetyTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void AccountRoad();
    void QrcodeRoad();
    void RegistrationAndReset();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
