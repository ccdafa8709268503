/*
 * Filters repeated circle items out of received chat envelopes. TakeNew walks an envelope, makes a
 * key for each circle item and copies the item only if Admit has not seen that key. The memory is
 * held twice: known_ answers whether a key was seen, and order_ tells which one is oldest. Both
 * must hold the same keys, so they are changed together.
 */
#include "HandledChatItems.h"

#include "ChatEnvelopes.h"

#include <algorithm>

namespace {

using Key = HandledChatItems::Key;

Key KeyOf(const comproto::MSGACTIVITY& activity)
{
    const comproto::MsgFandomModeFields& circle = activity.fandominfo();
    // An activity has no further item id, so 0 stands there; the kind keeps its key apart from
    // those of comments and likes.
    return {comproto::ACTIVITY, circle.activityid(), 0, circle.activityauthor().id()};
}

Key KeyOf(const comproto::MSGCOMMENT& comment)
{
    return {comproto::COMMENT, comment.fandominfo().activityid(), comment.commentid(),
            comment.commentauthor().id()};
}

Key KeyOf(const comproto::MSGLIKE& like)
{
    return {comproto::LIKE, like.fandominfo().activityid(), like.likeid(), like.likeauthor().id()};
}

}  // namespace

uint qHash(const HandledChatItems::Key& key, uint seed)
{
    // Combined in order: a plain xor cancels equal fields, and a comment or
    // a like whose id equals its activity's (or a sender who makes them so)
    // would put every item in one bucket.
    uint hash = seed;
    for (const qint64 field : {qint64(key.kind), key.activity_id, key.item_id, key.author_id})
        hash ^= qHash(field) + 0x9e3779b9u + (hash << 6) + (hash >> 2);
    return hash;
}

// At least one key is kept, so a capacity of 0 or less acts as 1.
HandledChatItems::HandledChatItems(int capacity) : capacity_(std::max(1, capacity)) {}

bool HandledChatItems::Admit(const Key& key)
{
    // A repeat does not move its key back to the newest place. With capacity 2, after A, B, A, C
    // the key A is dropped, and a later A counts as new.
    if (known_.contains(key))
        return false;
    known_.insert(key);
    order_.push_back(key);
    if (static_cast<int>(order_.size()) > capacity_) {
        known_.remove(order_.front());
        order_.pop_front();
    }
    return true;
}

void HandledChatItems::Clear()
{
    known_.clear();
    order_.clear();
}

comproto::ZEPMSG HandledChatItems::TakeNew(const comproto::ZEPMSG& received)
{
    comproto::ZEPMSG fresh;
    fresh.set_type(received.type());
    fresh.set_version(received.version());
    fresh.set_pri(received.pri());
    fresh.set_receiverid(received.receiverid());
    for (const comproto::ZEPMSGCONTENT& block : received.zepmsgcontent()) {
        // Added even when nothing in the block is new, so the copy has as many blocks as the
        // original, in the same order.
        comproto::ZEPMSGCONTENT* kept = fresh.add_zepmsgcontent();
        for (const comproto::MSGACTIVITY& activity : block.msgactivitylist()) {
            // The circle test comes first, so other items take up no capacity. An item occurring
            // twice within one envelope is copied once.
            if (IsCircleItem(activity) && Admit(KeyOf(activity)))
                *kept->add_msgactivitylist() = activity;
        }
        for (const comproto::MSGCOMMENT& comment : block.msgcommentlist()) {
            if (IsCircleItem(comment) && Admit(KeyOf(comment)))
                *kept->add_msgcommentlist() = comment;
        }
        for (const comproto::MSGLIKE& like : block.msglikelist()) {
            if (IsCircleItem(like) && Admit(KeyOf(like)))
                *kept->add_msglikelist() = like;
        }
    }
    return fresh;
}
