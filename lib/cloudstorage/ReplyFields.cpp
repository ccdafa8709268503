/*
 * Reads single fields out of the upload host's JSON replies with Qt's parser. Each reader parses
 * the whole text itself, and text that is no JSON object becomes an empty object, whose fields all
 * read as missing.
 */
#include "ReplyFields.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace cloudstorage {
namespace {

// The bytes are wrapped without a copy, so the answer has to stay alive while it is parsed.
QJsonObject Parse(const std::string& answer)
{
    return QJsonDocument::fromJson(QByteArray::fromRawData(answer.data(), static_cast<int>(answer.size())))
        .object();
}

std::string Text(const QJsonObject& object, const char* name)
{
    return object.value(QLatin1String(name)).toString().toStdString();
}

// A whole number in [0, 2^53]: JSON numbers arrive as doubles.
bool WholeNumber(const QJsonObject& object, const char* name, long long& out)
{
    const QJsonValue value = object.value(QLatin1String(name));
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    // The range is tested first because casting a double that does not fit is undefined. The cast
    // then finds fractions: 12.5 becomes 12, which differs, so it is refused.
    if (number < 0 || number > 9007199254740992.0 ||
        number != static_cast<double>(static_cast<long long>(number)))
        return false;
    out = static_cast<long long>(number);
    return true;
}

// A ctx goes back into the path of the next request: only the characters of
// URL-safe base64 and "." may pass.
bool IsPathSafe(const std::string& text)
{
    // A text like "ab/c" is refused, since its slash would add a segment to the path; an empty one
    // is refused too.
    for (char c : text) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '_' || c == '=' || c == '.';
        if (!ok)
            return false;
    }
    return !text.empty();
}

}  // namespace

std::string ReadErrorText(const std::string& answer)
{
    return Text(Parse(answer), "error");
}

bool ReadStored(const std::string& answer, std::string& hash, std::string& key)
{
    const QJsonObject object = Parse(answer);
    hash = Text(object, "hash");
    key = Text(object, "key");
    return !object.isEmpty();
}

bool ReadChunk(const std::string& answer, ChunkAnswer& chunk)
{
    const QJsonObject object = Parse(answer);
    chunk.ctx = Text(object, "ctx");
    chunk.checksum = Text(object, "checksum");
    long long crc = 0;
    // crc stays 0 when the field is missing, and a value above 32 bits is refused. The chunk is
    // filled in even when the result is false, so its fields count only after true.
    const bool has_crc = WholeNumber(object, "crc32", crc) && crc <= 0xFFFFFFFFLL;
    chunk.crc32 = static_cast<unsigned long>(crc);
    const bool has_offset = WholeNumber(object, "offset", chunk.offset);
    return IsPathSafe(chunk.ctx) && has_crc && has_offset;
}

}  // namespace cloudstorage
