#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// The organisation editor against the demo platform: filling and change
// tracking, the introduction's limit, the organisation's own URL name, the
// two save requests and what they announce, a refused or silent save,
// cancelling, the late answer of a save the user left, and the fields
// locked while a save runs.
class CheckOrgInfoTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void FillsAndTracksChanges();
    void OwnUrlNameIsNotChecked();
    void IntroductionKeepsFiftyCharacters();
    void SavesIconOnly();
    void SavesIconAndTextsTogether();
    void OrganizationThatIsNotCurrent();
    void FailedSaveStaysOpen_data();
    void FailedSaveStaysOpen();
    void LateAnswerOfALeftSave();
    void LateRenameIsAnnounced();
    void LeftSaveSendsItsIcon();
    void SaveLocksTheFields_data();
    void SaveLocksTheFields();
    void CancelAsksAndRefills();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
