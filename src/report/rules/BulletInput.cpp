/*
 * Judges a presenter's text after trimming and words the refusal. Blanks alone count as Empty, and
 * blanks around the text do not count towards the limit.
 */
#include "BulletInput.h"

BulletInputCheck CheckBulletInput(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return BulletInputCheck::Empty;
    // size() counts UTF-16 units, so many emoji count as two.
    if (trimmed.size() > kMaxBulletLength)
        return BulletInputCheck::TooLong;
    return BulletInputCheck::Ok;
}

QString BulletInputRefusal(BulletInputCheck check)
{
    switch (check) {
        case BulletInputCheck::Empty:
            return QStringLiteral("不能发送空评论");
        case BulletInputCheck::TooLong:
            return QStringLiteral("评论字数不能超过") + QString::number(kMaxBulletLength) +
                   QStringLiteral("字");
        case BulletInputCheck::Ok:
            break;
    }
    return QString();
}
