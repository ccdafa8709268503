#pragma once

#include <QString>

// The rich text of search results: the shown text escaped, with the matched
// keyword in the highlight colour. Names and activity words come from other
// users, so nothing of them is ever read as markup.
namespace search_markup {

// "<font color=#249137>"
extern const char kHighlightOpen[];
extern const char kHighlightClose[];

// Where the keyword first occurs in the text, compared without case; -1
// when it does not (or the keyword is empty).
int FindKeyword(const QString& text, const QString& keyword);

// How many characters at the start of `shown` are the original's own: all
// of them when nothing was cut, the part before the ellipsis otherwise.
int KeptLength(const QString& original, const QString& shown);

// `shown` as rich text. The `length` characters at `position` are
// highlighted when they lie wholly within the first `kept_length`
// characters, so a match is never coloured over an ellipsis; a position of
// -1 highlights nothing.
QString Highlight(const QString& shown, int kept_length, int position, int length);

// The server's "matched" text of an activity hit marks the first match as
// "<a>", a 22-character opening font tag, the keyword and "</font></a>".
// The plain text puts the bare keyword in place of the mark; a text without
// a well-formed mark is taken as it is, with no match.
struct MatchedText {
    QString plain;
    int position = -1;
    int length = 0;
};
MatchedText ParseMatched(const QString& matched);

}  // namespace search_markup
