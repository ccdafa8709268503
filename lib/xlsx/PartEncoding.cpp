/*
 * Looks at the first bytes of a part to tell UTF-32 and UTF-16 from byte-oriented encodings, and
 * only for the latter reads the XML declaration. UTF-16 is converted to text here, while UTF-8
 * bytes are left to the caller, who tells the two apart by whether the text is null.
 */
#include "PartEncoding.h"

#include <QByteArrayList>

namespace QXlsx::detail {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The values of the encoding pseudo-attributes of the XML declaration that
// begins the part, none when there is none; false when the declaration
// cannot be read.
bool DeclaredEncodings(const QByteArray& bytes, QByteArrayList& encodings)
{
    encodings.clear();
    const int begin = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const int open = begin + 5;  // past "<?xml"
    // The space after "<?xml" matters: "<?xml-stylesheet" begins the same way but is no
    // declaration.
    if (bytes.mid(begin, 5) != "<?xml" || open >= bytes.size() || !IsSpace(bytes[open]))
        return true;
    const int close = bytes.indexOf("?>", open);
    if (close < 0)
        return true;  // the parser reports the truncation
    const QByteArray declaration = bytes.mid(open, close - open);
    int at = 0;
    const auto skipSpaces = [&]() {
        while (at < declaration.size() && IsSpace(declaration[at]))
            ++at;
    };
    // Each round reads one name, "=" and quoted value. For version="1.0" encoding="UTF-8" the
    // first round drops "1.0" and the second appends "UTF-8". A repeated encoding is collected as
    // well, so that the caller checks every one.
    for (skipSpaces(); at < declaration.size(); skipSpaces()) {
        const int name = at;
        while (at < declaration.size() && !IsSpace(declaration[at]) && declaration[at] != '=')
            ++at;
        const QByteArray key = declaration.mid(name, at - name);
        skipSpaces();
        if (at == declaration.size() || declaration[at] != '=')
            return false;
        ++at;
        skipSpaces();
        if (at == declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
            return false;
        const int value = at + 1;
        const int end = declaration.indexOf(declaration[at], value);
        if (end < 0)
            return false;
        if (key == "encoding")
            encodings.append(declaration.mid(value, end - value));
        at = end + 1;
    }
    return true;
}

bool IsUtf8Name(QByteArray name)
{
    // Case, hyphens and underscores are ignored, so "UTF-8", "utf8" and "Utf_8" are all accepted.
    // The name is taken by value because it is changed here.
    name = name.toLower();
    name.replace('-', "").replace('_', "");
    return name == "utf8";
}

// Copies code units without checking surrogate pairs. The bytes 3C 00 give U+003C in little-endian
// order, and so do 00 3C in big-endian order.
QString DecodeUtf16(const char* data, int size, bool littleEndian)
{
    QString text(size / 2, Qt::Uninitialized);
    QChar* out = text.data();
    for (int i = 0; i + 1 < size; i += 2) {
        const auto first = uchar(data[i]);
        const auto second = uchar(data[i + 1]);
        out[i / 2] = QChar(littleEndian ? ushort(first | second << 8) : ushort(first << 8 | second));
    }
    return text;
}

}  // namespace

bool DecodeUnlessUtf8(const QByteArray& bytes, QString& text, QString& error)
{
    text = QString();
    // The parser looks at four bytes; a shorter part is no document at all.
    if (bytes.size() >= 4) {
        const auto b = [&](int i) { return uchar(bytes[i]); };
        const auto starts = [&](uchar b0, uchar b1, uchar b2, uchar b3) {
            return b(0) == b0 && b(1) == b1 && b(2) == b2 && b(3) == b3;
        };
        // UTF-32 has to be tested first: FF FE 00 00 also begins with the little-endian UTF-16
        // mark, and "<" with three zeros also looks like UTF-16 without a mark.
        if (starts(0, 0, 0xFE, 0xFF) || starts(0xFF, 0xFE, 0, 0) || starts('<', 0, 0, 0) ||
            starts(0, 0, 0, '<')) {
            error = QStringLiteral("is encoded in UTF-32");
            return false;
        }
        const bool bom = (b(0) == 0xFE && b(1) == 0xFF) || (b(0) == 0xFF && b(1) == 0xFE);
        if (bom || (b(0) == '<' && b(1) == 0) || (b(0) == 0 && b(1) == '<')) {
            if (bytes.size() % 2 != 0) {
                error = QStringLiteral("is cut off in the middle of a UTF-16 character");
                return false;
            }
            // Of the four openings that reach this line, the two little-endian ones start with FF
            // or "<", the big-endian ones with FE or 0.
            const bool littleEndian = b(0) == 0xFF || b(0) == '<';
            // The mark is dropped from the text. At least four bytes came in, so one character or
            // more remains and `text` is not null.
            const int skip = bom ? 2 : 0;
            text = DecodeUtf16(bytes.constData() + skip, bytes.size() - skip, littleEndian);
            return true;
        }
    }
    QByteArrayList encodings;
    if (!DeclaredEncodings(bytes, encodings)) {
        error = QStringLiteral("has a malformed XML declaration");
        return false;
    }
    for (const QByteArray& encoding : qAsConst(encodings)) {
        // One name that is not UTF-8 is enough to refuse the part; no declaration, or one without
        // an encoding, leaves the list empty and passes.
        if (!IsUtf8Name(encoding)) {
            error = QStringLiteral("declares the encoding \"%1\"; parts are read in UTF-8 or UTF-16")
                        .arg(QString::fromLatin1(encoding.left(40)));
            return false;
        }
    }
    return true;
}

}  // namespace QXlsx::detail
