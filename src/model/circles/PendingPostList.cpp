/*
 * Keeps one entry per activity id in a plain vector, searched from the front by IndexOf. Add
 * starts an entry as uploading, Finish removes it or marks it failed, and Retry clears that mark.
 * Finish, Retry and Remove ignore an unknown id, so an upload may end after its post was removed.
 */
#include "PendingPostList.h"

int PendingPostList::IndexOf(int activity_id) const
{
    for (int i = 0; i < entries_.size(); ++i) {
        if (entries_.at(i).activity.id == activity_id) {
            return i;
        }
    }
    return -1;
}

void PendingPostList::Add(const VLActivity& activity)
{
    // Removing first also moves a repeated post to the end, which makes it the newest in its
    // circle.
    Remove(activity.id);
    entries_.append(Entry{activity, false});
}

bool PendingPostList::Finish(int activity_id, bool success, int group_on_screen)
{
    const int index = IndexOf(activity_id);
    if (index < 0) {
        return false;
    }
    if (success || entries_.at(index).activity.group != group_on_screen) {
        entries_.remove(index);
        return false;
    }
    entries_[index].failed = true;
    return true;
}

void PendingPostList::Retry(int activity_id)
{
    const int index = IndexOf(activity_id);
    if (index >= 0) {
        entries_[index].failed = false;
    }
}

void PendingPostList::Remove(int activity_id)
{
    const int index = IndexOf(activity_id);
    if (index >= 0) {
        entries_.remove(index);
    }
}

bool PendingPostList::Contains(int activity_id) const
{
    return IndexOf(activity_id) >= 0;
}

bool PendingPostList::IsFailed(int activity_id) const
{
    const int index = IndexOf(activity_id);
    return index >= 0 && entries_.at(index).failed;
}

QVector<VLActivity> PendingPostList::ForGroup(int group_id) const
{
    QVector<VLActivity> posts;
    // Entries 5, 6, 7 of one circle come out as 7, 6, 5.
    for (int i = entries_.size() - 1; i >= 0; --i) {
        if (entries_.at(i).activity.group == group_id) {
            posts.append(entries_.at(i).activity);
        }
    }
    return posts;
}

int PendingPostList::CountForGroup(int group_id) const
{
    return ForGroup(group_id).size();
}
