#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// First-run guidance on the real main window: the start-up tips of a new
// user one after another, the flags per user that keep them from coming
// back (also across log-out), and the queue of tips asked for later.
class GuidanceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void NewUserIsGuidedOnce();
    void LogoutLeavesTheFlags();
    void Queue_data();
    void Queue();
    void PartialFlagsStayPartial();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
