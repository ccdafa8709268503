/*
 * Cuts a text to a pixel width first and highlights the keyword in what remains, so that markup is
 * neither measured nor cut.
 */
#include "circles/SearchHighlight.h"

#include "model/circles/SearchMarkup.h"

#include <QFontMetrics>

namespace search_highlight {

QString Elided(const QFont& font, const QString& text, int width, int position, int length)
{
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
    // position and length refer to the uncut text; KeptLength tells how much of it is still shown.
    return search_markup::Highlight(shown, search_markup::KeptLength(text, shown), position, length);
}

QString ElidedName(const QFont& font, const QString& name, const QString& keyword, int width)
{
    return Elided(font, name, width, search_markup::FindKeyword(name, keyword), keyword.size());
}

}  // namespace search_highlight
