#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// "创建机构" against the demo platform: the URL name's pattern and server
// check (late answers included), the icon upload, the creation chain (its
// lock, and a close while it runs) and closing with unsaved input.
class CreateOrganizationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void UrlNamePattern_data();
    void UrlNamePattern();
    void TakenNameKeepsCreateDisabled();
    void CheckFailureCountsAsTaken();
    void LateAnswerForAnOlderTextIsIgnored();
    void CreatesWithStoredIconAndSwitches();
    void IconThatWasNotStoredIsNotSaved();
    void EveryCreationFindsItsOwnMembership();
    void FailedCreationStaysOpen();
    void RunningCreationLocksAndOutlivesAClose_data();
    void RunningCreationLocksAndOutlivesAClose();
    void CloseAsksWithUnsavedInput();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
