#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// The video meeting's setting form in the overlay, against the demo
// platform: the post with its mentions, MeetingBegin closing the overlay and
// refreshing the feed, the meeting joined in the web host's room with the
// session, circles of no organisation, refused posts, the lock while the
// post is under way and the cancel question, also then.
class MeetingFormsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void PostsTheMeetingAndItIsJoinedWithTheSession();
    void ACircleOfNoOrganisationGetsNoMeeting();
    void ARefusedPostKeepsWhatWasWritten_data();
    void ARefusedPostKeepsWhatWasWritten();
    void TheNameDecidesTheBeginButton();
    void ThePostLocksWhatItSends();
    void CancellingAsksOnlyWhenSomethingWasChosen_data();
    void CancellingAsksOnlyWhenSomethingWasChosen();
    void ACancelDuringThePostLeavesTheOverlayAlone_data();
    void ACancelDuringThePostLeavesTheOverlayAlone();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
