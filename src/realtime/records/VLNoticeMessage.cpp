/*
 * Turns server milliseconds into a date whose UTC fields read eight hours later: 0 gives
 * 1970-01-01 08:00.
 */
#include "VLNoticeMessage.h"

QDateTime NoticeSendDate(qint64 server_ms)
{
    constexpr qint64 kEightHoursMs = 8 * 3600 * 1000;
    return QDateTime::fromMSecsSinceEpoch(server_ms + kEightHoursMs, Qt::OffsetFromUTC, 0);
}
