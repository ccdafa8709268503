/*
 * Gathers the text of one string item by walking its children and the children of its runs, then
 * undoes the escapes in the joined text. The reader must stand on the item's start tag, and the
 * item is closed afterwards unless reading failed.
 */
#include "StringItem.h"

#include "PartXmlReader.h"

namespace QXlsx::detail {

namespace {

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

}  // namespace

QString UnescapeText(const QString& text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        // The bound on i + 6 covers every index used below, as an escape is seven characters long.
        if (text[i] == QLatin1Char('_') && i + 6 < text.size() && text[i + 1] == QLatin1Char('x') &&
            text[i + 6] == QLatin1Char('_')) {
            int code = 0;
            bool hex = true;
            for (int k = 2; k < 6 && hex; ++k) {
                const int d = HexDigit(text[i + k]);
                hex = d >= 0;
                code = code * 16 + d;
            }
            // A lone surrogate would make the text invalid UTF-16: keep it literal.
            if (hex && !QChar::isSurrogate(char32_t(code))) {
                out += QChar(char16_t(code));
                // The loop adds the seventh step. In "_x005F_x000D_" the first escape gives "_"
                // and reading goes on at "x000D_", so the result is the literal "_x000D_".
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

QString ReadStringItem(PartXmlReader& xml)
{
    QString text;
    const int item = xml.Depth();
    // The text of a phonetic guide lies one level deeper, so this loop passes over it.
    while (xml.NextChild(item)) {
        if (xml.NameIs(QLatin1String("t"))) {
            text += xml.ReadText();
        } else if (xml.NameIs(QLatin1String("r"))) {
            const int run = xml.Depth();
            while (xml.NextChild(run)) {
                if (xml.NameIs(QLatin1String("t")))
                    text += xml.ReadText();
            }
        }
    }
    return UnescapeText(text);
}

}  // namespace QXlsx::detail
