#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// The circle page in the main window: its detail reaches the share card and
// the member page in the overlay, which open and close from the page, the
// hub and their own close buttons; an unfollow asked again while the first
// one's answer comes.
class CircleOverlayTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void SharePageAndMemberPage();
    void UnfollowAskedWhileTheFirstAnswers();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
