/*
 * Checks a comment's trimmed text for emptiness and length, and words the refusal for the user.
 */
#include "model/CommentText.h"

CommentTextCheck CheckCommentText(const QString& text, bool has_mentions)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() && !has_mentions)
        return CommentTextCheck::Empty;
    // size() counts UTF-16 units, so most emoji count as two; exactly 800 units still pass.
    if (trimmed.size() > kMaxCommentLength)
        return CommentTextCheck::TooLong;
    return CommentTextCheck::Ok;
}

QString CommentTextRefusal(CommentTextCheck check)
{
    switch (check) {
        case CommentTextCheck::Empty:
            return QStringLiteral("不能发送空评论");
        case CommentTextCheck::TooLong:
            return QStringLiteral("评论字数不能超过") + QString::number(kMaxCommentLength) +
                   QStringLiteral("字");
        case CommentTextCheck::Ok:
            break;
    }
    return QString();
}
