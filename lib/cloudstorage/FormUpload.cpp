// Buffer upload: one multipart form with the token, the key, the bytes and
// their CRC-32, which the host checks.
#include "ClientState.h"
#include "HttpCall.h"
#include "ReplyFields.h"
#include "UploadTarget.h"

#include <zlib.h>

#include <string>

namespace cloudstorage {
namespace {

// False as soon as one step fails. libcurl copies both strings, so a temporary such as the CRC
// text may be passed, and the explicit size lets a value hold zero bytes.
bool AddText(curl_mime* form, const char* name, const std::string& value)
{
    curl_mimepart* part = curl_mime_addpart(form);
    return part && curl_mime_name(part, name) == CURLE_OK &&
           curl_mime_data(part, value.data(), value.size()) == CURLE_OK;
}

unsigned long Crc32(const char* data, size_t size)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    while (size > 0) {
        // zlib takes the length as a uInt, so a big buffer goes in by steps of at most 2^30 bytes:
        // 2.5 GiB is fed as 1, 1 and 0.5 GiB, each step carrying the CRC on. Size 0 skips the loop
        // and gives 0.
        const uInt step = size > (1u << 30) ? (1u << 30) : static_cast<uInt>(size);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data), step);
        data += step;
        size -= step;
    }
    return crc;
}

}  // namespace

}  // namespace cloudstorage

using namespace cloudstorage;

extern "C" Qiniu_Error Qiniu_Io_PutBuffer(Qiniu_Client* client, Qiniu_Io_PutRet* ret, const char* uptoken,
                                          const char* key, const char* data, size_t size,
                                          Qiniu_Io_PutExtra* extra)
{
    if (!client || !client->state)
        return NoClientError();
    Qiniu_Client_State* state = client->state;
    if (ret)
        *ret = Qiniu_Io_PutRet{"", ""};
    const UploadTarget target = CurrentTarget();
    const Qiniu_Error refused = CheckTarget(state, target);
    if (refused.code != 0)
        return refused;
    if (!data && size > 0)
        return KeptError(state, Qiniu_Code_Local_File, "no data to upload");

    // Post only borrows the form, so it has to live until the call is over; CurlMime then frees it
    // on every way out.
    CurlMime form(curl_mime_init(state->easy.get()));
    bool built = form && AddText(form.get(), "token", uptoken ? uptoken : "");
    // A null key leaves the field out altogether, while an empty one is still sent as an empty
    // field.
    if (built && key)
        built = AddText(form.get(), "key", key);
    if (built)
        built = AddText(form.get(), "crc32", std::to_string(Crc32(data, size)));
    // A failure above leaves this null, and the chain below stops at its first failing step, so a
    // half-built form is not sent.
    curl_mimepart* file = built ? curl_mime_addpart(form.get()) : nullptr;
    built = file && curl_mime_name(file, "file") == CURLE_OK &&
            curl_mime_filename(file, "file") == CURLE_OK &&
            curl_mime_type(file, extra && extra->mime_type ? extra->mime_type : "application/octet-stream") ==
                CURLE_OK &&
            curl_mime_data(file, size > 0 ? data : "", size) == CURLE_OK;
    if (!built)
        return KeptError(state, Qiniu_Code_Transport, "libcurl could not build the form");

    const HttpAnswer answer = Post(state, target, "/", {}, nullptr, form.get());
    if (!answer.answered || answer.status != Qiniu_Code_OK)
        return AnswerError(state, answer);
    return StoredResult(state, ret);
}
