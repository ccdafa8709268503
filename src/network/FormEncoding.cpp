/*
 * Encodes text for query strings and form bodies, byte by byte after conversion to UTF-8.
 * EncodeFormPairs encodes key and value separately, so an "=" or "&" inside them does not read as
 * a separator.
 */
#include "FormEncoding.h"

namespace {

bool IsKept(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' ||
           c == '-' || c == '.' || c == '_';
}

}  // namespace

QByteArray EncodeFormComponent(const QString& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    const QByteArray bytes = text.toUtf8();
    QByteArray encoded;
    // Worst case: each byte becomes three characters.
    encoded.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        if (IsKept(c)) {
            encoded.append(c);
        } else if (c == ' ') {
            encoded.append('+');
        } else {
            // char may be signed; a byte such as 0xC3 must index kHex as 12 and 3, giving "%C3".
            const auto byte = static_cast<unsigned char>(c);
            encoded.append('%');
            encoded.append(kHex[byte >> 4]);
            encoded.append(kHex[byte & 0x0F]);
        }
    }
    return encoded;
}

QByteArray EncodeFormPairs(const QJsonObject& pairs)
{
    QByteArray encoded;
    for (auto it = pairs.begin(); it != pairs.end(); ++it) {
        if (!encoded.isEmpty())
            encoded.append('&');
        encoded.append(EncodeFormComponent(it.key()));
        encoded.append('=');
        encoded.append(EncodeFormComponent(it.value().toString()));
    }
    return encoded;
}
