#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

class LoginForm;

// The QR-code road: what the code encodes, its renewal, the poll while it is
// shown, what the user is told when the code or its state cannot be had, and
// the login a confirmed code completes, once, on this road.
class QrcodeLoginTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void CodeEncodesTheStateAddress_data();
    void CodeEncodesTheStateAddress();
    void NoCodeIsAskedForAgainSoon_data();
    void NoCodeIsAskedForAgainSoon();
    void UnreadableStatesRenewTheCode_data();
    void UnreadableStatesRenewTheCode();
    void CodeIsRenewedOnItsTimer();
    void PollsOnlyWhileTheCodeIsShown();
    void SessionIdIsSavedBeforeTheCsrfToken();
    void ConfirmedCodeCompletesTheLogin();
    void SilentStateServerHasOnePollAtATime();
    void SlowStateReplyCompletesOnce();
    void FailuresAfterConfirmationRenewTheCode_data();
    void FailuresAfterConfirmationRenewTheCode();
    void CodeConfirmedAfterRegistrationWasLeft();
    void SwitchToTheAccountPageKeepsAConfirmedLogin();

private:
    // A new window polling every 50 ms.
    LoginForm* FastPollingWindow();
    bool ConfirmCode();
    // The id of the latest poll the platform received.
    QString LastPolledId() const;

    std::unique_ptr<vltest::FakePlatform> platform_;
};
