/*
 * Wraps the library's two upload calls, one for buffers and one for files, and gathers what each
 * reports into an UploadOutcome. Each wrapper sets up a client, makes the call, has Keep copy the
 * results and then cleans the client up. File uploads also pass the outcome's address as the
 * receiver, through which the callbacks append to it during the call.
 */
#include "UploadCalls.h"

#include <QFile>

namespace {

int OnProgress(void* receiver, int block_index, int block_size, Qiniu_Rio_BlkputRet* progress)
{
    static_cast<UploadOutcome*>(receiver)->progress.append({block_index, block_size, progress->offset});
    return 0;
}

int OnError(void* receiver, int block_index, int block_size, Qiniu_Error error)
{
    static_cast<UploadOutcome*>(receiver)->error_codes.append(error.code);
    return 0;
}

// Runs before the client is cleaned up, so the outcome holds its own copies of the strings. A null
// pointer becomes a null QString.
void Keep(UploadOutcome& outcome, const Qiniu_Error& error, const Qiniu_Io_PutRet& ret)
{
    outcome.code = error.code;
    outcome.message = QString::fromUtf8(error.message);
    outcome.hash = QString::fromUtf8(ret.hash);
    outcome.key = QString::fromUtf8(ret.key);
}

}  // namespace

// Counts the blocks before the last reported one at that call's block_size: index 1, size 4194304
// and offset 100 give 4194404. Widening to qint64 first keeps the product from overflowing int.
qint64 UploadOutcome::StoredBytes() const
{
    if (progress.isEmpty())
        return 0;
    const Progress& last = progress.last();
    return qint64(last.block_index) * last.block_size + last.offset;
}

UploadOutcome PutBuffer(const QString& token, const QString& key, const QByteArray& data)
{
    UploadOutcome outcome;
    Qiniu_Client client;
    Qiniu_Client_InitNoAuth(&client, 1024);
    Qiniu_Io_PutRet ret{};
    Qiniu_Io_PutExtra extra{};
    const QByteArray token_bytes = token.toUtf8();
    const QByteArray key_bytes = key.toUtf8();
    // Only a null key is passed as null; an empty one goes as "".
    const Qiniu_Error error = Qiniu_Io_PutBuffer(&client, &ret, token_bytes.constData(),
                                                 key.isNull() ? nullptr : key_bytes.constData(),
                                                 data.constData(), size_t(data.size()), &extra);
    Keep(outcome, error, ret);
    Qiniu_Client_Cleanup(&client);
    return outcome;
}

UploadOutcome PutFile(const QString& token, const QString& key, const QString& path, int chunk_size,
                      int try_times)
{
    UploadOutcome outcome;
    Qiniu_Client client;
    Qiniu_Client_InitNoAuth(&client, 1024);
    Qiniu_Io_PutRet ret{};
    Qiniu_Rio_PutExtra extra{};
    extra.chunk_size = chunk_size;
    extra.try_times = try_times;
    extra.notify_receiver = &outcome;
    extra.notify = OnProgress;
    extra.notify_error = OnError;
    const QByteArray token_bytes = token.toUtf8();
    const QByteArray key_bytes = key.toUtf8();
    const Qiniu_Error error = Qiniu_Rio_PutFile(&client, &ret, token_bytes.constData(),
                                                key.isNull() ? nullptr : key_bytes.constData(),
                                                QFile::encodeName(path).constData(), &extra);
    Keep(outcome, error, ret);
    Qiniu_Client_Cleanup(&client);
    return outcome;
}
