#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// The pre-posted list in the overlay against the demo platform: its rows,
// and starting a report: only missing pages are fetched, a failed page asks
// to retry (a page refused as too costly to read, or a report of more pages
// than a document may have, says so, with no retry),
// then the push address, the live switch and the hand-over, once
// however often the button is pressed; a step that never answers ends at the
// idle bound, and closing the list ends its start: a report its late live
// switch made live is switched off again, unless a newer start switched it.
class PrepostListTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void ACircleWithoutPrepostedReportsShowsNoRow();
    void RowsShowTheirReports();
    void StartsAReportAndHandsItOverOnce();
    void AFailedPageAsksToRetry();
    void AHostileReportIsRefusedWithoutARetry_data();
    void AHostileReportIsRefusedWithoutARetry();
    void ClosingTheListEndsItsStart_data();
    void ClosingTheListEndsItsStart();
    void AReportStartedAgainStaysLive();
    void EveryStepEndsAtTheIdleBound_data();
    void EveryStepEndsAtTheIdleBound();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
