#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// Creating circles: the request of each kind, the new circle in the lists
// (also when its answer came after the form was left), a refused or silent
// request, the form locked while its request runs, and the limits of the
// name and the introduction.
class CreateGroupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void Creates_data();
    void Creates();
    void NewCircleAppearsInTheLists();
    void LateCreationReachesTheLists();
    void FailureEnablesTheButtonAgain_data();
    void FailureEnablesTheButtonAgain();
    void AnswerAfterTheFormClosed_data();
    void AnswerAfterTheFormClosed();
    void CreationLocksTheForm_data();
    void CreationLocksTheForm();
    void NameAndIntroductionLimits();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
