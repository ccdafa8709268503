#pragma once

#include "FakePlatform.h"

#include <QObject>
#include <memory>

// The event editor: fee switches, the three row lists with the early-bird
// column, change tracking, filling from a saved event, the abbreviation with
// its server check and link, and the submission against the local platform.
class EventEditorTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void NewEditorHasNoFees();
    void FeeSwitchesAndEarlyBirdColumn();
    void RowListsChangeTheirPanels();
    void PriceEditsTakeAmountsOnly_data();
    void PriceEditsTakeAmountsOnly();
    void FillFromSavedEventAndTrackChanges();
    void Abbreviation_data();
    void Abbreviation();
    void AbbreviationAnswerForOlderTextIsDropped();
    void SavedAbbreviationNeedsNoCheck();
    void LinkIsShortenedAndCopied();
    void WithoutFeesOnlyNonFeeKeysAreSent();
    void TimesAreSentInUtc_data();
    void TimesAreSentInUtc();
    void EndBeforeBeginMarksBothTimes();
    void FirstEmptyRowIsMarked();
    void ServerRefusalKeepsTheForm();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
