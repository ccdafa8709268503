#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// The circle lists of the content area: what the replies build, the reply
// cache, failures, selection and the hub signals it sends and follows.
class CircleListTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void ListsFollowTheReplies_data();
    void ListsFollowTheReplies();
    void CacheDecidesTheRebuild_data();
    void CacheDecidesTheRebuild();
    void FailedRequestsKeepTheLists_data();
    void FailedRequestsKeepTheLists();
    void SelectingCirclesAndOrganizations();
    void CreatedCircleBecomesCurrent();
    void UnfollowedCircleLeavesCacheAndList();
    void FloatingHeaderNamesTheTopSection();
    void PortraitsComeForRowsInView();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
