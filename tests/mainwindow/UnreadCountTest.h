#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// Unread counts of the followed circles: stored through the local store,
// moved to the top, shown on rows, tabs and the open circle's banner.
class UnreadCountTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void CountsMoveAndShow_data();
    void CountsMoveAndShow();
    void OpenCircleBanner();
    void MovedCurrentRowStaysCurrent();
    void ReadFeedClearsTheCount();
    void CountsSurviveARestart();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
