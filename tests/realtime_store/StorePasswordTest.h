#pragma once

#include <QObject>

// The database password: without the setting, each installation makes its own
// once and keeps it; the setting wins; the password reaches no log line. Runs
// the store in child processes with folders of their own, so each starts as a
// new installation.
class StorePasswordTest : public QObject {
    Q_OBJECT
private slots:
    void PasswordOutlivesTheRun_data();
    void PasswordOutlivesTheRun();
    void PasswordInSlowOrSilentStore_data();
    void PasswordInSlowOrSilentStore();
    void NotMadeOffTheGuiThread();
};
