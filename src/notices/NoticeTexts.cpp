/*
 * Turns an activity's type number into the tag shown for it, and a send date into display text
 * through the shared time formatter.
 */
#include "NoticeTexts.h"

#include "common/DisplayTime.h"

#include <QDateTime>

QString NoticeMediaTag(int activity_type)
{
    switch (activity_type) {
        case 1:
            return QString::fromUtf8("#[图片]");
        case 2:
            return QString::fromUtf8("#[文件]");
        case 3:
            return QString::fromUtf8("#[音频]");
        case 4:
            return QString::fromUtf8("#[视频]");
        case 5:
            return QString::fromUtf8("#[报告]");
        case 6:
            return QString::fromUtf8("#[会议]");
        // Types 7 to 10 share the tag for unsupported messages, while 0, 11 or another unlisted
        // number gets an empty string.
        case 7:
        case 8:
        case 9:
        case 10:
            return QString::fromUtf8("#[暂不支持此类型消息]");
        default:
            return QString();
    }
}

QString NoticeTimeText(const QDateTime& send_date, const QDate& today)
{
    // The stored date is the server's instant; this is its one conversion.
    return DisplayTimeText(send_date, today);
}
