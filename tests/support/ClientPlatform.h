#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

namespace vltest {

// Starts the local platform, points the client's settings at it and trusts
// its CA. Null (with a warning) when it cannot start.
std::unique_ptr<FakePlatform> StartClientPlatform(
    const FakePlatform::Options& options = FakePlatform::Options());

// The same with the platform's demo data set (the account "demo" with its
// organisations and circles).
std::unique_ptr<FakePlatform> StartDemoClientPlatform();

// The session id the demo platform gives a user (tests/fakeplatform/lib/demo.js):
// derived from the id, so a saved one stays valid across runs.
QString DemoSessionId(int user_id);

// Logs the client into the demo data set along the platform's login road
// (CSRF cookie, account login, organisation list) as the demo user, and
// saves that user as the current one. False when a step failed.
bool LogIntoDemo();

// Waits (bounded) until every request the object's children hold has been
// answered and handled: a form's reply is its child until its slot releases
// it, and a failed one is released by the client's error handler.
bool WaitForReplies(const QObject* owner);

}  // namespace vltest
