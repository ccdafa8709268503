#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// The whole road in one process, on the demo platform of scripts/run: the
// first window of start-up, a login as the demo user, the main window, the
// log-out through the top bar's menu and the login window again.
class EndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void LoginMainWindowLogoutAndBack();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
