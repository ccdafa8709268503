#pragma once

#include "CloudStorage.h"

#include <memory>
#include <string>

namespace cloudstorage {

constexpr long kDefaultStallSeconds = 60;

// Where the calling thread's next upload goes and whom it trusts: a copy of
// the process-wide settings taken at the start of a call, so a change made
// meanwhile on another thread cannot tear it.
struct UploadTarget {
    Qiniu_Zone zone = Qiniu_Zone_Huadong;
    bool https = true;
    std::string host;                           // upload host, without a trailing "/"
    std::shared_ptr<const std::string> trust;   // PEM bundle of the trusted CAs
    long stall_seconds = kDefaultStallSeconds;  // a call moving no byte so long fails
};

UploadTarget CurrentTarget();

void UseZone(Qiniu_Zone zone, bool https);

}  // namespace cloudstorage
