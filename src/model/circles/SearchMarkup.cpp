/*
 * Turns search hits into rich text that shows a match in colour. The place of the match comes from
 * FindKeyword or, for text marked by the server, from ParseMatched; KeptLength tells how much of a
 * shortened text is still original, and Highlight uses both to place the colour.
 */
#include "SearchMarkup.h"

namespace search_markup {

const char kHighlightOpen[] = "<font color=#249137>";
const char kHighlightClose[] = "</font>";

namespace {

const QString kMarkOpen = QStringLiteral("<a>");
const QString kMarkClose = QStringLiteral("</font></a>");
// The font tag that follows "<a>", as the server writes it.
constexpr int kFontTagLength = 22;

bool IsFontTag(const QString& text, int from)
{
    // Near the end of the text midRef gives fewer characters, so the size is checked too.
    const QStringRef tag = text.midRef(from, kFontTagLength);
    return tag.size() == kFontTagLength && tag.startsWith(QLatin1String("<font")) &&
           tag.endsWith(QLatin1Char('>')) && tag.count(QLatin1Char('>')) == 1 &&
           tag.count(QLatin1Char('<')) == 1;
}

}  // namespace

int FindKeyword(const QString& text, const QString& keyword)
{
    if (keyword.isEmpty()) {
        return -1;
    }
    return text.indexOf(keyword, 0, Qt::CaseInsensitive);
}

int KeptLength(const QString& original, const QString& shown)
{
    if (shown == original) {
        return shown.size();
    }
    int kept = 0;
    while (kept < shown.size() && kept < original.size() && shown.at(kept) == original.at(kept)) {
        ++kept;
    }
    return kept;
}

QString Highlight(const QString& shown, int kept_length, int position, int length)
{
    // With kept_length 4, a match at position 3 of length 2 ends at 5 and is not coloured.
    if (position < 0 || length <= 0 || position + length > qMin(kept_length, int(shown.size()))) {
        return shown.toHtmlEscaped();
    }
    // Each piece is escaped by itself: escaping the joined text would also escape the colour tags.
    return shown.left(position).toHtmlEscaped() + QLatin1String(kHighlightOpen) +
           shown.mid(position, length).toHtmlEscaped() + QLatin1String(kHighlightClose) +
           shown.mid(position + length).toHtmlEscaped();
}

MatchedText ParseMatched(const QString& matched)
{
    const int open = matched.indexOf(kMarkOpen);
    const int keyword_start = open + kMarkOpen.size() + kFontTagLength;
    const int close = open < 0 ? -1 : matched.indexOf(kMarkClose, keyword_start);
    if (open < 0 || close < 0 || !IsFontTag(matched, open + kMarkOpen.size())) {
        return MatchedText{matched, -1, 0};
    }
    const QString keyword = matched.mid(keyword_start, close - keyword_start);
    if (keyword.isEmpty()) {
        return MatchedText{matched, -1, 0};
    }
    MatchedText text;
    // With two characters before the mark and the keyword "key", open is 2, keyword_start 2 + 3 +
    // 22 = 27 and close 30; position becomes 2 and length 3.
    text.plain = matched.left(open) + keyword + matched.mid(close + kMarkClose.size());
    text.position = open;
    text.length = keyword.size();
    return text;
}

}  // namespace search_markup
