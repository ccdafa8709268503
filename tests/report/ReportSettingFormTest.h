#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// The report setting form and its document chain against the local
// platform, with PDFs made by Qt's PDF writer.
class ReportSettingFormTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void SetsAReportUpAndBeginsIt();
    void AFailedPageTicketFailsTheUpload();
    void CancellingStopsTheRunAndANewFileStartsAfresh();
    void ClosingAsksOnlyWhenSomethingWasEntered();
    void APostLocksTheFormUntilItFails();
    void ACancelDuringThePostEndsTheReportItMade_data();
    void ACancelDuringThePostEndsTheReportItMade();
    void TenRunsLeaveOneDocumentOpen();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
