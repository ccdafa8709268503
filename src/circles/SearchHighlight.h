#pragma once

#include <QString>

class QFont;

// Search results as rich text: the text elided at the right to a width, then
// escaped, with the match in the highlight colour where the elision kept it.
namespace search_highlight {

// The `length` characters at `position` of the text are the match (-1: none).
QString Elided(const QFont& font, const QString& text, int width, int position, int length);

// A circle's name with the first occurrence of the keyword, compared without
// case, highlighted.
QString ElidedName(const QFont& font, const QString& name, const QString& keyword, int width);

}  // namespace search_highlight
