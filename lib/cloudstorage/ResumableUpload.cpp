// File upload in blocks: each block is made with its first chunk (mkblk) and
// grown chunk by chunk (bput); the file is then made of the blocks' last
// handles (mkfile). Every chunk's CRC-32 must come back as sent.
#include "ClientState.h"
#include "HttpCall.h"
#include "LocalFile.h"
#include "ReplyFields.h"
#include "UploadTarget.h"

#include <QByteArray>

#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

namespace cloudstorage {
namespace {

const int kDefaultTries = 3;

std::string UrlSafeBase64(const std::string& text)
{
    return QByteArray(text.data(), static_cast<int>(text.size()))
        .toBase64(QByteArray::Base64UrlEncoding)
        .toStdString();
}

struct Options {
    const char* mime_type = nullptr;
    size_t chunk_size = Qiniu_Rio_Chunk_Size;
    int tries = kDefaultTries;
    void* receiver = nullptr;
    Qiniu_Rio_Notify notify = nullptr;
    Qiniu_Rio_NotifyError notify_error = nullptr;
};

// Null, zero or negative settings keep the defaults, and a chunk size above the block size is cut
// to one block. The MIME type is only pointed to, so the caller's string must last as long as the
// upload.
Options ReadOptions(const Qiniu_Rio_PutExtra* extra)
{
    Options options;
    if (!extra)
        return options;
    options.mime_type = extra->mime_type;
    if (extra->chunk_size > 0)
        options.chunk_size = std::min<size_t>(static_cast<size_t>(extra->chunk_size), Qiniu_Rio_Block_Size);
    if (extra->try_times > 0)
        options.tries = extra->try_times;
    options.receiver = extra->notify_receiver;
    options.notify = extra->notify;
    options.notify_error = extra->notify_error;
    return options;
}

// Carries one file through one Run: PutBlock cuts a block into chunks, PutChunk sends each one
// with retries, and MakeFile joins the finished blocks. The current ctx travels between these
// steps in state_->ctx, so one client must not run two uploads at the same time.
class ResumableUpload {
public:
    ResumableUpload(Qiniu_Client_State* state, const UploadTarget& target, const char* uptoken,
                    const Options& options)
        : state_(state), target_(target), options_(options)
    {
        token_header_ = std::string("Authorization: UpToken ") + (uptoken ? uptoken : "");
    }

    Qiniu_Error Run(const char* local_file, const char* key, Qiniu_Io_PutRet* ret)
    {
        std::string message;
        const int opened = file_.Open(local_file, message);
        if (opened != 0)
            return KeptError(state_, opened, message);

        std::vector<std::string> contexts;
        const int64_t size = file_.Size();
        // A file of two and a half blocks gives starts at 0, 1 and 2 blocks, the last with half a
        // block's length. An empty file skips the loop, and MakeFile then sends "/mkfile/0" with
        // an empty body.
        for (int64_t start = 0, index = 0; start < size; start += Qiniu_Rio_Block_Size, ++index) {
            const size_t length = static_cast<size_t>(std::min<int64_t>(Qiniu_Rio_Block_Size, size - start));
            Qiniu_Error error{};
            if (!PutBlock(static_cast<int>(index), start, length, error))
                return error;
            // After PutBlock this is the handle from the block's last chunk, which stands for the
            // whole block. The order kept here is the order of the blocks in the file.
            contexts.push_back(state_->ctx);
        }
        return MakeFile(size, key, contexts, ret);
    }

private:
    bool PutBlock(int index, int64_t start, size_t length, Qiniu_Error& error)
    {
        state_->ctx.clear();
        std::string chunk;
        for (size_t offset = 0; offset < length;) {
            const size_t chunk_length = std::min(options_.chunk_size, length - offset);
            if (!file_.ReadAt(start + static_cast<int64_t>(offset), chunk_length, chunk)) {
                error =
                    KeptError(state_, Qiniu_Code_Local_File, "the local file could not be read to its end");
                return false;
            }
            // mkblk names the length of the whole block, not of its first chunk. With a length of
            // 10 and chunks of 4, the paths are "/mkblk/10", "/bput/<ctx>/4" and "/bput/<ctx>/8",
            // where each ctx comes from the reply before.
            const std::string path = offset == 0 ? "/mkblk/" + std::to_string(length)
                                                 : "/bput/" + state_->ctx + "/" + std::to_string(offset);
            ChunkAnswer stored;
            if (!PutChunk(index, path, chunk, offset + chunk_length, stored, error))
                return false;
            offset += chunk_length;
            // Must be stored before the next round, whose path is built from it. The progress
            // report also points into these client strings, so a receiver that needs them beyond
            // the next chunk has to copy them.
            state_->ctx = stored.ctx;
            state_->checksum = stored.checksum;
            if (options_.notify) {
                Qiniu_Rio_BlkputRet progress{state_->ctx.c_str(), state_->checksum.c_str(),
                                             static_cast<unsigned int>(stored.crc32),
                                             static_cast<unsigned int>(offset)};
                options_.notify(options_.receiver, index, Qiniu_Rio_Block_Size, &progress);
            }
        }
        return true;
    }

    // One chunk, tried again after transport and server errors.
    bool PutChunk(int index, const std::string& path, const std::string& chunk, size_t expected_offset,
                  ChunkAnswer& stored, Qiniu_Error& error)
    {
        const unsigned long crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(chunk.data()),
                                        static_cast<uInt>(chunk.size()));
        // Attempts count from 1, so 3 tries mean at most three requests, sent without a pause in
        // between. Each one carries the same bytes and the same path.
        for (int attempt = 1;; ++attempt) {
            const HttpAnswer answer =
                Post(state_, target_, path, {token_header_, "Content-Type: application/octet-stream"}, &chunk,
                     nullptr);
            if (answer.answered && answer.status == Qiniu_Code_OK) {
                // The offset must equal the block's fill after this chunk: 4, 8 and 10 in the case
                // of 10 bytes in chunks of 4. A reply that does not match ends the upload without
                // another try.
                if (ReadChunk(state_->answer, stored) && stored.crc32 == crc &&
                    stored.offset == static_cast<long long>(expected_offset))
                    return true;
                error = KeptError(state_, Qiniu_Code_Bad_Reply,
                                  "the upload host did not confirm the chunk as sent");
                NotifyError(index, error);
                return false;
            }
            error = AnswerError(state_, answer);
            // The receiver hears of each failed attempt, including those that are followed by a
            // retry.
            NotifyError(index, error);
            if (!IsWorthRetrying(answer) || attempt >= options_.tries)
                return false;
        }
    }

    Qiniu_Error MakeFile(int64_t size, const char* key, const std::vector<std::string>& contexts,
                         Qiniu_Io_PutRet* ret)
    {
        // The path starts with the total size; a null key or MIME type leaves its pair of segments
        // out.
        std::string path = "/mkfile/" + std::to_string(size);
        if (key)
            path += "/key/" + UrlSafeBase64(key);
        if (options_.mime_type)
            path += "/mimeType/" + UrlSafeBase64(options_.mime_type);
        std::string body;
        // Three blocks give "c1,c2,c3", in file order and without a trailing comma.
        for (const std::string& ctx : contexts) {
            if (!body.empty())
                body += ',';
            body += ctx;
        }
        for (int attempt = 1;; ++attempt) {
            const HttpAnswer answer =
                Post(state_, target_, path, {token_header_, "Content-Type: text/plain"}, &body, nullptr);
            if (answer.answered && answer.status == Qiniu_Code_OK)
                return StoredResult(state_, ret);
            // Unlike in PutChunk, failed attempts are not passed to notify_error; only the last
            // one becomes the returned error.
            if (!IsWorthRetrying(answer) || attempt >= options_.tries)
                return AnswerError(state_, answer);
        }
    }

    void NotifyError(int index, const Qiniu_Error& error)
    {
        if (options_.notify_error)
            options_.notify_error(options_.receiver, index, Qiniu_Rio_Block_Size, error);
    }

    Qiniu_Client_State* state_;
    // Only a reference: the target must outlive this object, as the local in Qiniu_Rio_PutFile
    // does.
    const UploadTarget& target_;
    Options options_;
    std::string token_header_;
    // Closed with this object, so the read lock is held until the file has been made or the upload
    // has failed.
    LocalFile file_;
};

}  // namespace
}  // namespace cloudstorage

using namespace cloudstorage;

extern "C" Qiniu_Error Qiniu_Rio_PutFile(Qiniu_Client* client, Qiniu_Io_PutRet* ret, const char* uptoken,
                                         const char* key, const char* local_file, Qiniu_Rio_PutExtra* extra)
{
    if (!client || !client->state)
        return NoClientError();
    if (ret)
        *ret = Qiniu_Io_PutRet{"", ""};
    // A copy of the settings for the whole upload: hosts, trust or timeouts set meanwhile affect
    // later calls only.
    const UploadTarget target = CurrentTarget();
    const Qiniu_Error refused = CheckTarget(client->state, target);
    if (refused.code != 0)
        return refused;
    ResumableUpload upload(client->state, target, uptoken, ReadOptions(extra));
    return upload.Run(local_file, key, ret);
}
