#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// The pre-posted report composer against the demo platform: a PDF goes from
// slides to the post with the status 0 and shows in the pre-posted list;
// every road out of a running document (its card, return and close, at each
// stage of the chain) leaves no job running and a form that takes the next
// file; the questions of return and close.
class PrepostComposerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void PrePostsAThreePagePdfThatTheListThenShows();
    void EveryRoadOutStopsTheRun_data();
    void EveryRoadOutStopsTheRun();
    void ReturnAndCloseAskOnlyWhenSomethingWasEntered_data();
    void ReturnAndCloseAskOnlyWhenSomethingWasEntered();
    void ACancelDuringThePostDropsItsAnswer_data();
    void ACancelDuringThePostDropsItsAnswer();
    void AFailedPostLeavesTheReportReady();
    void TenRunsLeaveOneDocumentOpen();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
