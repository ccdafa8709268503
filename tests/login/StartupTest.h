#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// Start-up's last steps, driven in process: the saved-session test, the
// automatic login and the choice of the first window.
class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void SessionThatCannotLogInShowsTheLoginWindowAtOnce_data();
    void SessionThatCannotLogInShowsTheLoginWindowAtOnce();
    void ValidSessionLogsInWithoutTheLoginWindow();
    void FailedAutomaticLoginShowsTheLoginWindow_data();
    void FailedAutomaticLoginShowsTheLoginWindow();
    void SilentServerStillLeadsToTheLoginWindow();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
