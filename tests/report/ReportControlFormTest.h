#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// The report control panel of a running report, connected to the local
// platform's classroom server.
class ReportControlFormTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void AsksForTheAudienceAndShowsIt();
    void SendsBulletsAsCommentThenOnTheClassroom_data();
    void SendsBulletsAsCommentThenOnTheClassroom();
    void ListsOnlyTheRunningReportsBullets();
    void EndsTheLiveReport_data();
    void EndsTheLiveReport();
    void AReportIsEndedOnce_data();
    void AReportIsEndedOnce();
    void TheClockShowsTheWholeTime();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
