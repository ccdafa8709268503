#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// The one road of every request: headers, the CSRF token and the session
// cookies, encoding of awkward values, redirects, failures and their log.
class RequestRoadTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void FixedHeadersAndCsrfToken();
    void CsrfTokenStaysOnApiHost();
    void FollowUpOnlyToApiHost_data();
    void FollowUpOnlyToApiHost();
    void AwkwardValuesArriveUnchanged_data();
    void AwkwardValuesArriveUnchanged();
    void DeleteSendsNoBody_data();
    void DeleteSendsNoBody();
    void RedirectReachesCaller();
    void FailedReplyLogsOnceAndStaysReadable();
    void SuccessfulReplyIsLeftToCaller();
    void ReplySlotReleasesItsReply_data();
    void ReplySlotReleasesItsReply();
    void MethodCodeOutOfRange();
    void SessionCookies_data();
    void SessionCookies();
    void ServerSessionCookieIsReplaced();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
