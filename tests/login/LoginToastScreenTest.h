#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// Every toast with which a login can fail, over the real login window, read
// off a screen of its own at scale 1 and 1.5 (the X server has no compositor):
// the window around the toast as it was, the half-dark strip over the card.
// The pictures are left in the build tree to be looked at.
class LoginToastScreenTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void AtEachScale_data();
    // Runs ToastsOnThisScreen in a process of its own.
    void AtEachScale();
    void ToastsOnThisScreen();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
