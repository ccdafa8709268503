#include "VLNoticeMessage.h"

QDateTime NoticeSendDate(qint64 server_ms)
{
    return QDateTime::fromMSecsSinceEpoch(server_ms, Qt::UTC);
}
