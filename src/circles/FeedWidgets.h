#pragma once

#include "model/VLActivity.h"

#include <functional>

class ListFormItemWidget;
class QWidget;

// What the circle page makes to show its feed's activities and its failed
// posts: by default the activity card and the post failure banner; a test
// may stand widgets of its own in.
struct FeedWidgets {
    // The card of one activity (role: the user's role in the circle; own:
    // the user wrote it), or null when there is nothing to show it with.
    // It is made in `parent`, the feed list's widget, where it stays: a card
    // moved into another widget would be styled anew.
    std::function<ListFormItemWidget*(const VLActivity& activity, int role, bool is_own_activity,
                                      QWidget* parent)>
        new_activity_card;
    // The banner of a failed post laid over the feed: `retry` sends the post
    // again, `close` gives it up. Null when there is none.
    std::function<QWidget*(QWidget* parent, std::function<void()> retry, std::function<void()> close)>
        new_failure_banner;
};

// The client's activity cards and post failure banners.
FeedWidgets DefaultFeedWidgets();

// Asks the background upload of a post's images to start again.
void RetryPostImageUpload(int activity_id);
// Ends the background upload of a post that was given up.
void EndPostImageUpload(int activity_id);
