/*
 * Derives a notice's UTC send date and the id that identifies its item.
 */
#include "VLNoticeMessage.h"

QDateTime NoticeSendDate(qint64 server_ms)
{
    return QDateTime::fromMSecsSinceEpoch(server_ms, Qt::UTC);
}

qint64 NoticeItemId(const VLNoticeMessage& notice)
{
    if (notice.whole_message_id != 0)
        return notice.whole_message_id;
    // Going through quint32 avoids sign extension: a message_id of -1 gives 4294967295.
    return qint64(quint32(notice.message_id));
}
