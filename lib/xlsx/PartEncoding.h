#pragma once

#include <QByteArray>
#include <QString>

namespace QXlsx::detail {

// How a part is encoded, decided as the XML parser decides it: a byte order
// mark or the first bytes of "<?xml" for UTF-16, otherwise the encoding its
// XML declaration names, UTF-8 when it names none. A package's parts are
// UTF-8 or UTF-16. Any other encoding is refused: the parser would follow a
// declaration of, say, EBCDIC, while the markup scan reads UTF-8.
// True for UTF-8, leaving `text` null; true for UTF-16, with the part's
// text in `text`; false with the reason in `error` otherwise.
bool DecodeUnlessUtf8(const QByteArray& bytes, QString& text, QString& error);

}  // namespace QXlsx::detail
