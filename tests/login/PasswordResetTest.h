#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

class LoginForm;

// The password-reset card: its rules, the code and its countdown, the inline
// errors, the success card, and a login with the new password.
class PasswordResetTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void CodeButtonFollowsTheAccount();
    void AccountKindDecidesTheEndpoint_data();
    void AccountKindDecidesTheEndpoint();
    void UnregisteredAccountIsMarkedInline();
    void CodeRequestFailures_data();
    void CodeRequestFailures();
    void CodeButtonCountsDown();
    void CountdownStartsDisabledAfterAnEdit();
    void ConfirmButtonNeedsEveryField_data();
    void ConfirmButtonNeedsEveryField();
    void DifferentPasswordsAreMarkedInline();
    void CodeCheckFailures_data();
    void CodeCheckFailures();
    void FailedResetKeepsTheFields_data();
    void FailedResetKeepsTheFields();
    void ResetThenLoginWithTheNewPassword_data();
    void ResetThenLoginWithTheNewPassword();

private:
    // A new window on its reset card.
    LoginForm* ResetCard();
    // Fills the four fields.
    void Fill(LoginForm* form, const QString& account, const QString& password, const QString& confirmation,
              const QString& code);

    std::unique_ptr<vltest::FakePlatform> platform_;
};
