#include "circles/FeedWidgets.h"

#include "widgets/list/ListFormItemWidget.h"

#include <QWidget>

FeedWidgets DefaultFeedWidgets()
{
    FeedWidgets widgets;
    // The activity card (ActivityItemWidget) is made here once it exists.
    widgets.new_activity_card = [](const VLActivity&, int, bool) -> ListFormItemWidget* { return nullptr; };
    // The post failure banner (PostActivityFailureWidget) is made here once
    // it exists, its RetryPost calling `retry` and its CancelPost `close`.
    widgets.new_failure_banner = [](QWidget*, std::function<void()>, std::function<void()>) -> QWidget* {
        return nullptr;
    };
    return widgets;
}

void RetryPostImageUpload(int)
{
    // The background image upload (ActivityImageUploadWorkManager::RetryWork)
    // is asked here once it exists.
}
