#pragma once

#include <QSet>
#include <QtGlobal>

#include <deque>

#include "zepmsg.pb.h"

// The circle activities, comments and likes already handed on to the user
// interface, so that an envelope the chat server sends again is answered
// again but neither counted nor noticed twice. The server sends an envelope
// again when its acknowledgement did not reach it (it went down first); the
// envelope carries no id of its own, and the server tells envelopes apart by
// the items their acknowledgements name, so an item is known by its kind, its
// activity, its comment or like id and its author. Only the newest
// `capacity` items are kept; the store still keeps a notice of an older one
// once.
class HandledChatItems {
public:
    static constexpr int kDefaultCapacity = 4096;

    explicit HandledChatItems(int capacity = kDefaultCapacity);

    // A copy of the envelope that holds, block by block, only its circle
    // items not handled before, and marks them handled. The header is kept;
    // what the handler does not read is left out.
    comproto::ZEPMSG TakeNew(const comproto::ZEPMSG& received);

    void Clear();
    int size() const { return static_cast<int>(order_.size()); }

    struct Key {
        int kind = 0;  // the acknowledgement's item type: ACTIVITY, COMMENT or LIKE
        qint64 activity_id = 0;
        qint64 item_id = 0;
        qint64 author_id = 0;
        bool operator==(const Key& other) const
        {
            return kind == other.kind && activity_id == other.activity_id && item_id == other.item_id &&
                   author_id == other.author_id;
        }
    };

private:
    // True the first time the item is seen; forgets the oldest beyond capacity.
    bool Admit(const Key& key);

    int capacity_;
    std::deque<Key> order_;
    QSet<Key> known_;
};

uint qHash(const HandledChatItems::Key& key, uint seed = 0);
