#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>
#include <QtGlobal>

#include "model/VLGroupMessagePair.h"
#include "model/VLNoticeMessage.h"
#include "zepmsg.pb.h"

// The instant of a server time stamp (milliseconds since the epoch), in UTC.
// Server times are instants: they are shown by converting to local time once,
// at display, and never shifted here.
QDateTime ServerTimeToDateTime(qint64 server_ms);

// The text of a comment: the content of the text of the text of its comment
// content; empty when any level is absent.
QString CommentText(const comproto::MSGCOMMENT& comment);

// One count pair (circle, 1) per circle activity of the envelope whose author
// is not the current user, in the order of the blocks and their activities. An
// activity without author counts as written by user 0.
QVector<VLGroupMessagePair> ExtractCircleCounts(const comproto::ZEPMSG& received, qint64 current_user_id);

// The notices of the envelope, block by block: a mention notice for each circle
// activity that refers to the user, then a notice for each circle comment, then
// one for each circle like. Ids keep their low 32 bits, and the comment, like
// or activity id is also kept whole; nothing is stored yet, so every notice
// has row id 0 and is unread.
QVector<VLNoticeMessage> ExtractNoticeMessages(const comproto::ZEPMSG& received);
