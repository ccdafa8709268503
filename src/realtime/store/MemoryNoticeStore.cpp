/*
 * Answers the store's notice and count operations from two containers: a vector of rows in the
 * order they were stored, and a map of counts keyed by user and circle. Store hands out the ids
 * that SetRead later takes, and rows are never removed, so an id stays valid for the object's
 * life. Nothing here locks, so calls must not overlap across threads.
 */
#include "MemoryNoticeStore.h"

#include "NoticeStatements.h"

#include <algorithm>

VLNoticeMessage MemoryNoticeStore::Store(int user_id, VLNoticeMessage notice, bool* was_held)
{
    // IsSameNotice leaves the receiver out, so it is compared here; the same notice for two users
    // makes two rows.
    const auto held = std::find_if(rows_.cbegin(), rows_.cend(), [&](const Row& row) {
        return row.receiver_id == user_id && IsSameNotice(row.notice, notice);
    });
    if (was_held)
        *was_held = held != rows_.cend();
    if (held != rows_.cend()) {
        // Only the id is taken from the held row, which itself stays unchanged, its read flag
        // included.
        notice.id = held->notice.id;
        return notice;
    }
    // Ids start at 1, which leaves 0 free to mean a notice that was not stored.
    notice.id = ++last_id_;
    rows_.append({user_id, notice});
    return notice;
}

QVector<VLNoticeMessage> MemoryNoticeStore::Page(int user_id, int page_index, int entry_count) const
{
    QVector<VLNoticeMessage> notices;
    for (const Row& row : rows_) {
        if (row.receiver_id == user_id)
            notices.append(row.notice);
    }
    // Newest first; of the same time, the later stored first, as the file's
    // rows come back.
    std::stable_sort(notices.begin(), notices.end(), [](const VLNoticeMessage& a, const VLNoticeMessage& b) {
        return a.send_date > b.send_date || (a.send_date == b.send_date && a.id > b.id);
    });
    // Negative arguments count as 0. Page 2 of 10 skips 20 notices and returns the next 10 at
    // most; a page past the end is empty.
    const int skip = std::max(0, page_index) * std::max(0, entry_count);
    return notices.mid(skip, std::max(0, entry_count));
}

int MemoryNoticeStore::CountUnread(int user_id) const
{
    return int(std::count_if(rows_.cbegin(), rows_.cend(), [user_id](const Row& row) {
        return row.receiver_id == user_id && !row.notice.read;
    }));
}

void MemoryNoticeStore::SetRead(int notice_id)
{
    for (Row& row : rows_) {
        if (row.notice.id == notice_id)
            row.notice.read = true;
    }
}

void MemoryNoticeStore::SetAllRead(int user_id)
{
    for (Row& row : rows_) {
        if (row.receiver_id == user_id)
            row.notice.read = true;
    }
}

QVector<VLGroupMessagePair> MemoryNoticeStore::GroupCounts(int user_id) const
{
    QVector<VLGroupMessagePair> pairs;
    for (auto count = group_counts_.constBegin(); count != group_counts_.constEnd(); ++count) {
        if (count.key().first == user_id)
            pairs.append(VLGroupMessagePair(count.key().second, count.value()));
    }
    return pairs;
}

void MemoryNoticeStore::ReplaceGroupCount(int user_id, int group_id, int message_count)
{
    group_counts_.insert(qMakePair(user_id, group_id), message_count);
}

void MemoryNoticeStore::UpdateGroupCount(int user_id, int group_id, int message_count)
{
    const auto key = qMakePair(user_id, group_id);
    // A missing pair stays missing, as with an SQL update; ReplaceGroupCount is the one that
    // creates it.
    if (group_counts_.contains(key))
        group_counts_.insert(key, message_count);
}

void MemoryNoticeStore::DeleteGroupCount(int user_id, int group_id)
{
    group_counts_.remove(qMakePair(user_id, group_id));
}
