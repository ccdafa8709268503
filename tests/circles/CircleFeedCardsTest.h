#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// The circle page's feed with the client's own activity cards and post
// failure banners, against the demo platform.
class CircleFeedCardsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void CardsOfEveryKindStackUp();
    void MenuFollowsTheRole_data();
    void MenuFollowsTheRole();
    void DeletedCardLeavesTheFeed();
    void CommentPanelKeepsTheFeedInPlace();
    void FailedPostShowsTheBanner();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
