#pragma once

#include <QString>

// What a user may send as a comment (a comment on an activity, a reply to
// one, a bullet in a live report): at most 800 characters once trimmed, and
// some text unless the comment mentions somebody.
inline constexpr int kMaxCommentLength = 800;

enum class CommentTextCheck { Ok, Empty, TooLong };

CommentTextCheck CheckCommentText(const QString& text, bool has_mentions = false);

// The toast that refuses the text; empty for text that may be sent.
QString CommentTextRefusal(CommentTextCheck check);
