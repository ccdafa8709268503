#pragma once

#include "FakePlatform.h"

#include <QObject>
#include <memory>

// The registration list against the demo circle's 53 registrations: paging
// and its strip, the search, ticks across pages, batch and single delete,
// interleaved reloads; the rows' payment states and dates; the registration
// editor's inputs, checks, update body and a failed update.
class RegistrationListTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void PagingAndStrip();
    void PageEditAndSteps_data();
    void PageEditAndSteps();
    void SearchNarrowsTheRows();
    void TicksSurvivePagesAndBatchDeleteDeletesThem();
    void InterleavedReloadsAddRowsOnce();
    void RowsShowPaymentAndLocalDate();
    void WithoutFeesNoPaymentIsShown();
    void EditorRowsFollowTheInvoiceType_data();
    void EditorRowsFollowTheInvoiceType();
    void EditorSendsTheUpdateAndTheRowShowsIt();
    void FailedUpdateKeepsTheEditor_data();
    void FailedUpdateKeepsTheEditor();
    void EditorChecksAndUnchangedCloses();
    void RowDeleteAsksAndDeletes();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
