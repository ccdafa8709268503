#pragma once

#include "CloudStorage.h"
#include "CurlHandles.h"

#include <string>

// What a client keeps between and for its calls: the connection (reused from
// call to call) and the texts that the results point at.
struct Qiniu_Client_State {
    cloudstorage::CurlEasy easy;
    size_t buffer_size = 0;
    std::string answer;  // body of the last answer
    std::string message;
    std::string hash;
    std::string key;
    std::string ctx;
    std::string checksum;
};

namespace cloudstorage {

// An error whose message the client keeps.
Qiniu_Error KeptError(Qiniu_Client_State* state, int code, const std::string& message);

// For calls without a usable client.
Qiniu_Error NoClientError();

}  // namespace cloudstorage
