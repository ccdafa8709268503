/*
 * Sends single POST requests over the client's one reused libcurl handle and turns their outcome
 * into the client's error or stored result. Callers run CheckTarget first, then Post, which leaves
 * the reply's body in state->answer. AnswerError and StoredResult parse that shared buffer, so
 * they must run before the next Post clears it.
 */
#include "HttpCall.h"

#include "ReplyFields.h"

namespace cloudstorage {
namespace {

// Answers are small JSON objects; a host that sends more is cut off here.
const size_t kMaxAnswer = 1 << 20;
const long kConnectTimeoutSeconds = 30;

// Returning less than was offered makes libcurl abort the transfer, so an oversized reply ends as
// a transport error. With 1,048,000 bytes held, 1,000 more would pass the limit of 1,048,576 and 0
// is returned.
size_t CollectAnswer(char* data, size_t size, size_t count, void* user)
{
    auto* answer = static_cast<std::string*>(user);
    const size_t bytes = size * count;
    if (answer->size() + bytes > kMaxAnswer)
        return 0;
    answer->append(data, bytes);
    return bytes;
}

}  // namespace

HttpAnswer Post(Qiniu_Client_State* state, const UploadTarget& target, const std::string& path,
                const std::vector<std::string>& headers, const std::string* body, curl_mime* form)
{
    HttpAnswer result;
    CURL* easy = state->easy.get();
    if (!easy) {
        result.transport_error = "libcurl could not make a handle";
        return result;
    }
    // Drops every option of the previous request but keeps open connections, so the chunks of a
    // file can share one.
    curl_easy_reset(easy);
    state->answer.clear();
    char error_text[CURL_ERROR_SIZE] = {0};

    const std::string url = target.host + path;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    // A redirect is not followed: its 3xx status comes back like any other and is reported through
    // AnswerError.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Only the bundle below counts, so the trusted set is exactly the one set.
    curl_easy_setopt(easy, CURLOPT_CAINFO, static_cast<char*>(nullptr));
    curl_easy_setopt(easy, CURLOPT_CAPATH, static_cast<char*>(nullptr));
    curl_blob trust{};
    if (target.trust) {
        trust.data = const_cast<char*>(target.trust->data());
        trust.len = target.trust->size();
        trust.flags = CURL_BLOB_COPY;
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &trust);
    }
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    // Ends a transfer that stays below 1 byte per second for stall_seconds. There is no limit on
    // the total time, so a slow but moving upload goes on.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, target.stall_seconds);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error_text);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, CollectAnswer);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &state->answer);

    CurlHeaders header_list;
    // libcurl would otherwise wait for a "100 Continue" before larger bodies.
    AppendHeader(header_list, "Expect:");
    for (const std::string& line : headers)
        AppendHeader(header_list, line);
    // libcurl does not copy the list, so header_list must outlive the perform call.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, header_list.get());

    if (form) {
        curl_easy_setopt(easy, CURLOPT_MIMEPOST, form);
    } else {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body ? body->data() : "");
        // The explicit size lets the body hold zero bytes. The body itself is not copied and must
        // stay unchanged until the request ends.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body ? body->size() : 0));
    }

    const CURLcode code = curl_easy_perform(easy);
    // The handle is kept for the next call: it must not point at this frame.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, static_cast<char*>(nullptr));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
    if (code != CURLE_OK) {
        result.transport_error = error_text[0] ? error_text : curl_easy_strerror(code);
        return result;
    }
    // Any HTTP status counts as answered, 4xx and 5xx included; callers judge the status
    // themselves.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
    result.answered = true;
    return result;
}

Qiniu_Error AnswerError(Qiniu_Client_State* state, const HttpAnswer& answer)
{
    if (!answer.answered)
        return KeptError(state, Qiniu_Code_Transport, answer.transport_error);
    std::string text = ReadErrorText(state->answer);
    if (text.empty())
        text = "the upload host answered " + std::to_string(answer.status);
    return KeptError(state, static_cast<int>(answer.status), text);
}

bool IsWorthRetrying(const HttpAnswer& answer)
{
    // No answer or a 5xx such as 503 may pass next time; a 4xx such as 401 would be refused again.
    return !answer.answered || (answer.status >= 500 && answer.status <= 599);
}

Qiniu_Error CheckTarget(Qiniu_Client_State* state, const UploadTarget& target)
{
    if (!target.https)
        return KeptError(state, Qiniu_Code_Insecure, "uploads go over HTTPS only");
    if (target.host.empty())
        return KeptError(state, Qiniu_Code_No_Host, "no upload host is set for the zone");
    return Qiniu_Error{0, ""};
}

Qiniu_Error StoredResult(Qiniu_Client_State* state, Qiniu_Io_PutRet* ret)
{
    ReadStored(state->answer, state->hash, state->key);
    if (ret) {
        // These pointers lead into the client's own strings, so they last only until those strings
        // change, as in the next StoredResult on this client.
        ret->hash = state->hash.c_str();
        ret->key = state->key.c_str();
    }
    return KeptError(state, Qiniu_Code_OK, "OK");
}

}  // namespace cloudstorage
