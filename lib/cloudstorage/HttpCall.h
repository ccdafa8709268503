#pragma once

#include "ClientState.h"
#include "UploadTarget.h"

#include <string>
#include <vector>

namespace cloudstorage {

// The outcome of one request to the upload host.
struct HttpAnswer {
    bool answered = false;  // false: no HTTP answer (see transport_error)
    long status = 0;
    std::string transport_error;
};

// One POST to target.host + path over HTTPS with verification, the body either
// raw bytes (with `headers`) or a multipart form. The answer's body lands in
// state->answer. No header or body is ever logged.
HttpAnswer Post(Qiniu_Client_State* state, const UploadTarget& target, const std::string& path,
                const std::vector<std::string>& headers, const std::string* body, curl_mime* form);

// The client's error for an answer that is not 200: the host's own "error"
// text when it gives one.
Qiniu_Error AnswerError(Qiniu_Client_State* state, const HttpAnswer& answer);

// Reads a stored object's answer into the client and `ret` (may be NULL).
Qiniu_Error StoredResult(Qiniu_Client_State* state, Qiniu_Io_PutRet* ret);

// Whether a failed request may succeed when sent again.
bool IsWorthRetrying(const HttpAnswer& answer);

// A call's target cannot be used: the error, else code 0.
Qiniu_Error CheckTarget(Qiniu_Client_State* state, const UploadTarget& target);

}  // namespace cloudstorage
