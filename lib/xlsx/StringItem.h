#pragma once

#include <QString>

namespace QXlsx::detail {

class PartXmlReader;

// The text of a string item, the element open in `xml` (<si> of the shared
// strings, <is> of an inline string): plain <t>, or the <t> of each rich-text
// run in order. Phonetic guides (<rPh>) are not part of the text, and the
// _xHHHH_ escapes spreadsheet programs write for control characters are undone.
QString ReadStringItem(PartXmlReader& xml);

// Undoes _xHHHH_ escapes ("_x000D_" is a carriage return, "_x005F_" a "_").
QString UnescapeText(const QString& text);

}  // namespace QXlsx::detail
