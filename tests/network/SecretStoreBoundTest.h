#pragma once

#include "PrivateSessionBus.h"

#include <QObject>

// A secret store that never answers (its services start but never reply)
// must not hold up saving the session: after the bound the secrets go to the
// private settings file. Runs first, before anything in the program has
// asked the secret store.
class SecretStoreBoundTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void SilentStoreFallsBackToPrivateSettings();

private:
    vltest::PrivateSessionBus bus_;
};
