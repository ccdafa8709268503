#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVector>

// One notice of the notice panels: someone commented on, liked, or mentioned
// the user in an activity. Field names are the columns of the stored table.
struct VLNoticeMessage {
    enum Type { kComment = 0, kLike = 1, kMention = 2 };

    int id = 0;  // row id in the local database, 0 until stored
    int message_type = kComment;
    int message_id = 0;  // the comment, the like or the activity
    int activity_id = 0;
    int group_id = 0;
    int message_from = 0;  // who commented, liked or wrote
    QString message_text;  // the comment's text; empty for likes and mentions
    QDateTime send_date;
    bool read = false;
};

// The send date of a notice from the server's millisecond timestamp: that
// instant, in UTC. It is converted to local time once, where it is shown.
QDateTime NoticeSendDate(qint64 server_ms);

Q_DECLARE_METATYPE(VLNoticeMessage)
