/*
 * Turns a received chat envelope into plain records: count pairs for circle activities, and
 * notices for mentions, comments and likes. Both extractors walk the blocks in order, skip what
 * IsCircleItem rejects and build a fresh vector. They keep no state, so the same envelope handed
 * in twice yields the same records twice. NoticeOf fills the fields that the three kinds of notice
 * share.
 */
#include "ChatNoticeExtraction.h"

#include "ChatEnvelopes.h"

namespace {

int LowBits(qint64 value)
{
    // Masking and going through quint32 makes the narrowing explicit: 4294967301 (2^32 + 5)
    // becomes 5, and 4294967295 becomes -1, so a result can be negative or equal that of another
    // id.
    return static_cast<int>(static_cast<quint32>(value & 0xFFFFFFFF));
}

VLNoticeMessage NoticeOf(int type, qint64 message_id, const comproto::MsgFandomModeFields& circle,
                         qint64 sender_id, qint64 server_ms)
{
    VLNoticeMessage notice;
    notice.message_type = type;
    notice.message_id = LowBits(message_id);
    // What tells this item from another whose id has the same low bits.
    notice.whole_message_id = message_id;
    notice.activity_id = LowBits(circle.activityid());
    notice.group_id = LowBits(circle.groupid());
    notice.message_from = LowBits(sender_id);
    notice.send_date = ServerTimeToDateTime(server_ms);
    return notice;
}

}  // namespace

QDateTime ServerTimeToDateTime(qint64 server_ms)
{
    return QDateTime::fromMSecsSinceEpoch(server_ms, Qt::UTC);
}

QString CommentText(const comproto::MSGCOMMENT& comment)
{
    // protobuf hands out a default instance for a message field that is not set, so the chain
    // needs no presence checks.
    return QString::fromStdString(comment.commentcontent().text().text().content());
}

QVector<VLGroupMessagePair> ExtractCircleCounts(const comproto::ZEPMSG& received, qint64 current_user_id)
{
    QVector<VLGroupMessagePair> counts;
    for (const comproto::ZEPMSGCONTENT& block : received.zepmsgcontent()) {
        for (const comproto::MSGACTIVITY& activity : block.msgactivitylist()) {
            if (!IsCircleItem(activity)) {
                continue;
            }
            const comproto::MsgFandomModeFields& circle = activity.fandominfo();
            if (circle.activityauthor().id() != current_user_id) {
                // Pairs are not summed here: two activities of circle 7 by others give (7, 1)
                // twice.
                counts.append(VLGroupMessagePair(LowBits(circle.groupid()), 1));
            }
        }
    }
    return counts;
}

QVector<VLNoticeMessage> ExtractNoticeMessages(const comproto::ZEPMSG& received)
{
    QVector<VLNoticeMessage> notices;
    for (const comproto::ZEPMSGCONTENT& block : received.zepmsgcontent()) {
        for (const comproto::MSGACTIVITY& activity : block.msgactivitylist()) {
            if (!IsCircleItem(activity) || !activity.referred()) {
                continue;
            }
            const comproto::MsgFandomModeFields& circle = activity.fandominfo();
            // A mention has no id of its own, so the activity id serves as both message id and
            // activity id.
            notices.append(NoticeOf(VLNoticeMessage::kMention, circle.activityid(), circle,
                                    circle.activityauthor().id(), activity.timestamp()));
        }
        for (const comproto::MSGCOMMENT& comment : block.msgcommentlist()) {
            if (!IsCircleItem(comment)) {
                continue;
            }
            VLNoticeMessage notice =
                NoticeOf(VLNoticeMessage::kComment, comment.commentid(), comment.fandominfo(),
                         comment.commentauthor().id(), comment.timestamp());
            // Of the three kinds, only a comment has its message text set here.
            notice.message_text = CommentText(comment);
            notices.append(notice);
        }
        for (const comproto::MSGLIKE& like : block.msglikelist()) {
            if (!IsCircleItem(like)) {
                continue;
            }
            notices.append(NoticeOf(VLNoticeMessage::kLike, like.likeid(), like.fandominfo(),
                                    like.likeauthor().id(), like.timestamp()));
        }
    }
    return notices;
}
