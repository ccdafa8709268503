#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// The circle page against the demo platform: the paged feed and which replies
// it takes, its placeholders, the circle's detail, unfollowing, the posts
// whose images still upload and the download bar.
class CirclePageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void FeedPagesAtNinetyPercent();
    void EmptyAndFailedFeed_data();
    void EmptyAndFailedFeed();
    void ReplyForAnotherCircleAddsNothing();
    void SameCircleReloadDuringSecondPage();
    void CircleDetailShown_data();
    void CircleDetailShown();
    void NoLongerMember_data();
    void NoLongerMember();
    void UnfollowOwnCircleSendsNothing();
    void Unfollow_data();
    void Unfollow();
    void UnfollowMenuStaysOnScreen();
    void PostFailuresKeepTheirBanners();
    void DownloadsShareOneBar();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
