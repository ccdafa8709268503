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
    // The whole id of the comment, like or activity, of which message_id keeps
    // the low 32 bits; 0 where whoever made the notice knew only those.
    qint64 whole_message_id = 0;
};

// The id that tells the notice's comment, like or activity apart from
// another: the whole id, or where it is not known, the low 32 bits of
// message_id read as unsigned.
qint64 NoticeItemId(const VLNoticeMessage& notice);

// The send date of a notice from the server's millisecond timestamp: that
// instant, in UTC. It is converted to local time once, where it is shown.
QDateTime NoticeSendDate(qint64 server_ms);

Q_DECLARE_METATYPE(VLNoticeMessage)
