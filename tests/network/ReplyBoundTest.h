#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// The bound on a request of the login road: a reply that does not end in time
// fails as cancelled and says so; one that ends in time is left alone. The
// bound itself is a setting with 20 s as its default. Every other request
// ends once it has moved nothing for the idle bound, a setting too, and an
// API request that keeps moving ends at its whole bound.
class ReplyBoundTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void BoundIsASetting_data();
    void BoundIsASetting();
    void SilentReplyEndsAtTheBound_data();
    void SilentReplyEndsAtTheBound();
    void ReplyInTimeIsLeftAlone();
    void IdleRequestFails_data();
    void IdleRequestFails();
    void TricklingRequestEndsAtItsWholeBound_data();
    void TricklingRequestEndsAtItsWholeBound();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
