#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

class LoginForm;

// Registration by phone or e-mail: the fields' rules, the verification code
// and its countdown, the password step, and the login that follows.
class RegisterTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void PhoneFieldTakesElevenDigits_data();
    void PhoneFieldTakesElevenDigits();
    void EmailFieldTakesWhatCanBecomeAnAddress_data();
    void EmailFieldTakesWhatCanBecomeAnAddress();
    void EmailRegisterButtonNeedsEveryField_data();
    void EmailRegisterButtonNeedsEveryField();
    void RegisteredIdentifierGetsNoCode_data();
    void RegisteredIdentifierGetsNoCode();
    void CodeButtonCountsDown_data();
    void CodeButtonCountsDown();
    void CountdownStartsAndStopsByName_data();
    void CountdownStartsAndStopsByName();
    void CountdownByNameBeforeTheCardIsMade_data();
    void CountdownByNameBeforeTheCardIsMade();
    void CodeRequestFailures_data();
    void CodeRequestFailures();
    void WrongCodeKeepsTheForms();
    void SilentServerEndsTheStep_data();
    void SilentServerEndsTheStep();
    void StartButtonNeedsTwoEqualPasswords_data();
    void StartButtonNeedsTwoEqualPasswords();
    void EyeButtonsShowThePasswords();
    void ReturnButtonAsksFirst();
    void LeavingTheFormsClearsThemAndStopsTheCountdown();
    void QuestionOutlivedByTheWindow_data();
    void QuestionOutlivedByTheWindow();
    void LeavingThePasswordStepAsksFirst();
    void PhoneRegistrationLogsInOnTheAccountRoad();
    void RetriedEmailRegistrationSendsTheInstitution();

private:
    // A new window on its registration card, phone form or e-mail form.
    LoginForm* RegisterCard(bool email);
    // The password step, reached with a checked code for a new phone number.
    LoginForm* PasswordStep(const QString& phone);

    std::unique_ptr<vltest::FakePlatform> platform_;
};
