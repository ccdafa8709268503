#pragma once

#include "model/VLGroupMessagePair.h"
#include "model/VLNoticeMessage.h"

#include <QMap>
#include <QPair>
#include <QVector>

// The notices and circle counts of one run, kept in memory where the
// encrypted file cannot be opened because its password lives in a secret
// store that does not answer: the lists and counts still show what arrived,
// and nothing is written anywhere. The same answers as the file's statements.
class MemoryNoticeStore {
public:
    // The notice with its new id; one the user's rows hold already (see
    // IsSameNotice) is not stored again and comes back with its row's id.
    VLNoticeMessage Store(int user_id, VLNoticeMessage notice, bool* was_held = nullptr);
    // Page `page_index` of `entry_count` notices of the user, newest first.
    QVector<VLNoticeMessage> Page(int user_id, int page_index, int entry_count) const;
    int CountUnread(int user_id) const;
    void SetRead(int notice_id);
    void SetAllRead(int user_id);

    QVector<VLGroupMessagePair> GroupCounts(int user_id) const;
    void ReplaceGroupCount(int user_id, int group_id, int message_count);
    void UpdateGroupCount(int user_id, int group_id, int message_count);
    void DeleteGroupCount(int user_id, int group_id);

private:
    struct Row {
        int receiver_id;
        VLNoticeMessage notice;
    };
    QVector<Row> rows_;
    int last_id_ = 0;
    // (user, circle) -> count
    QMap<QPair<int, int>, int> group_counts_;
};
