#pragma once

#include <QByteArray>
#include <QString>

namespace QXlsx::detail {

// One pass over the markup of a UTF-8 part, before the XML parser sees it,
// that refuses what would make the parser's work outgrow the part: a start
// tag with more than kMaxAttributes attributes, more than
// kMaxNamespacesInScope namespace declarations in scope, elements nested
// deeper than kMaxXmlDepth, and a document type declaration. It takes the
// tags as the parser does (comments, CDATA sections, processing
// instructions and quoted values hide what looks like markup in them) and
// refuses a tag it cannot read; a part that ends inside a construct passes,
// since the parser reports the truncation. False with the reason in `error`.
bool ScanMarkup(const QByteArray& bytes, QString& error);

}  // namespace QXlsx::detail
