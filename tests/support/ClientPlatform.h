#pragma once

#include "FakePlatform.h"

#include <memory>

namespace vltest {

// Starts the local platform, points the client's settings at it and trusts
// its CA. Null (with a warning) when it cannot start.
std::unique_ptr<FakePlatform> StartClientPlatform(
    const FakePlatform::Options& options = FakePlatform::Options());

// The same with the platform's demo data set (the account "demo" with its
// organisations and circles).
std::unique_ptr<FakePlatform> StartDemoClientPlatform();

// Logs the demo account in on the API client of the process (a bounded
// wait) and saves it as the current user; false when the login failed.
bool LogInDemoUser();

}  // namespace vltest
