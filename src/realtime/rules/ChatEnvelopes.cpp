/*
 * Builds the two envelopes the client sends on the chat connection: the request for history and
 * the answer to a received envelope. BuildChatAcknowledgement goes through the received blocks,
 * lets IsCircleItem choose the items and has an Acknowledge function append an entry for each. The
 * time comes in as an argument and nothing is kept between calls.
 */
#include "ChatEnvelopes.h"

namespace {

// Appends one entry naming the activity. The caller must have checked IsCircleItem: without
// fandominfo set, protobuf hands back its default instance and the entry would carry a default
// activity id.
void AcknowledgeActivity(const comproto::MSGACTIVITY& activity, comproto::MSGSYSACK* ack)
{
    comproto::MsgSysAckContent* item = ack->add_msgcontentlist();
    item->set_type(comproto::ACTIVITY);
    item->set_mode(activity.mode());
    item->mutable_activity()->set_activityid(activity.fandominfo().activityid());
}

void AcknowledgeComment(const comproto::MSGCOMMENT& comment, comproto::MSGSYSACK* ack)
{
    comproto::MsgSysAckContent* item = ack->add_msgcontentlist();
    item->set_type(comproto::COMMENT);
    item->set_mode(comment.mode());
    comproto::MsgSysAckComment* entry = item->mutable_comment();
    entry->set_activityid(comment.fandominfo().activityid());
    entry->set_commentid(comment.commentid());
}

void AcknowledgeLike(const comproto::MSGLIKE& like, comproto::MSGSYSACK* ack)
{
    comproto::MsgSysAckContent* item = ack->add_msgcontentlist();
    item->set_type(comproto::LIKE);
    item->set_mode(like.mode());
    comproto::MsgSysAckLike* entry = item->mutable_like();
    entry->set_activityid(like.fandominfo().activityid());
    entry->set_likeid(like.likeid());
}

}  // namespace

comproto::ZEPMSG BuildPullHistoryRequest(qint64 now_ms)
{
    comproto::ZEPMSG request;
    request.set_type(comproto::C2S);
    request.set_version(kChatProtocolVersion);
    request.set_pri(comproto::IMMEDIATE);
    request.set_whencreated(now_ms);
    request.set_whensent(now_ms);
    request.add_zepmsgcontent()->add_msgsyslist()->set_type(comproto::PULLHISTORY);
    return request;
}

// Tests which member of the msgInfo oneof is set, since fandominfo() alone cannot tell an unset
// member from an empty one.
bool IsCircleItem(const comproto::MSGACTIVITY& activity)
{
    return activity.msgInfo_case() == comproto::MSGACTIVITY::kFandomInfo;
}

bool IsCircleItem(const comproto::MSGCOMMENT& comment)
{
    return comment.msgInfo_case() == comproto::MSGCOMMENT::kFandomInfo;
}

bool IsCircleItem(const comproto::MSGLIKE& like)
{
    return like.msgInfo_case() == comproto::MSGLIKE::kFandomInfo;
}

// Copies version, priority and receiver id from the received envelope. Blocks correspond by
// position: two blocks, the first with a circle like and a circle comment and the second empty,
// give two acknowledgements, the first listing the comment before the like and the second with no
// entries.
comproto::ZEPMSG BuildChatAcknowledgement(const comproto::ZEPMSG& received, qint64 now_ms)
{
    comproto::ZEPMSG answer;
    answer.set_type(comproto::C2S);
    answer.set_version(received.version());
    answer.set_pri(received.pri());
    answer.set_whencreated(now_ms);
    answer.set_whensent(now_ms);
    answer.set_receiverid(received.receiverid());

    for (const comproto::ZEPMSGCONTENT& block : received.zepmsgcontent()) {
        // Every received block gets its acknowledgement, also an empty one.
        comproto::MSGSYSACK* ack = answer.add_zepmsgcontent()->add_msgsysacklist();
        ack->set_whencreated(now_ms);
        for (const comproto::MSGACTIVITY& activity : block.msgactivitylist()) {
            if (IsCircleItem(activity)) {
                AcknowledgeActivity(activity, ack);
            }
        }
        for (const comproto::MSGCOMMENT& comment : block.msgcommentlist()) {
            if (IsCircleItem(comment)) {
                AcknowledgeComment(comment, ack);
            }
        }
        for (const comproto::MSGLIKE& like : block.msglikelist()) {
            if (IsCircleItem(like)) {
                AcknowledgeLike(like, ack);
            }
        }
    }
    return answer;
}
