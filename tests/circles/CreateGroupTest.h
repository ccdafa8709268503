#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// Creating circles: the request of each kind, the new circle in the lists,
// a refused or silent request, and the limits of the name and the
// introduction.
class CreateGroupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void Creates_data();
    void Creates();
    void NewCircleAppearsInTheLists();
    void FailureEnablesTheButtonAgain_data();
    void FailureEnablesTheButtonAgain();
    void AnswerAfterTheFormClosed_data();
    void AnswerAfterTheFormClosed();
    void NameAndIntroductionLimits();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
