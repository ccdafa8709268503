#pragma once

#include "model/VLActivity.h"

#include <QVector>

// The activities whose images still upload after the server took the post,
// or whose upload failed: each is shown at the top of its circle's feed until
// it is published, and each failure keeps its own retry.
class PendingPostList {
public:
    // A post whose images now upload (replacing an entry of the same id).
    void Add(const VLActivity& activity);
    // The upload ended. A success publishes the post; a failure keeps it for
    // a retry when its circle is on screen and drops it otherwise. True when
    // the post stays, failed.
    bool Finish(int activity_id, bool success, int group_on_screen);
    // A failed post uploads again.
    void Retry(int activity_id);
    // The post is given up.
    void Remove(int activity_id);

    bool Contains(int activity_id) const;
    bool IsFailed(int activity_id) const;
    // The posts of one circle, newest first.
    QVector<VLActivity> ForGroup(int group_id) const;
    int CountForGroup(int group_id) const;

private:
    struct Entry {
        VLActivity activity;
        bool failed = false;
    };
    int IndexOf(int activity_id) const;

    QVector<Entry> entries_;  // oldest first
};
