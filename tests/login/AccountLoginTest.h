#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

class LoginForm;

// The account road (CSRF cookie, real user name, login form, its redirect to
// the organisation list) and the completion it shares with the other roads.
class AccountLoginTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void LoginButtonNeedsAnAccountAndSixCharacters_data();
    void LoginButtonNeedsAnAccountAndSixCharacters();
    void LoginCompletesWithTheRealUserName_data();
    void LoginCompletesWithTheRealUserName();
    void WrongPasswordClearsOnlyThePassword();
    void RedirectTargetIsResolvedOnTheApiHost_data();
    void RedirectTargetIsResolvedOnTheApiHost();
    void FailuresAlongTheRoad_data();
    void FailuresAlongTheRoad();
    void SilentServerEndsTheRoad_data();
    void SilentServerEndsTheRoad();
    void TransportFailureIsNotAWrongPassword();
    void RepeatedClicksCompleteOnce();

private:
    // A new window switched to its account page, with the fields typed.
    LoginForm* AccountPage(const QString& account, const QString& password);

    std::unique_ptr<vltest::FakePlatform> platform_;
};
