/*
 * Supplies the real widgets behind FeedWidgets and passes post image uploads on to the upload
 * manager. The two factories make their widget inside the given parent, and the two free functions
 * name the upload by its activity id.
 */
#include "circles/FeedWidgets.h"

#include "activities/ActivityImageUploadWorkManager.h"
#include "activities/ActivityItemWidget.h"
#include "activities/PostActivityFailureWidget.h"

#include <QWidget>

FeedWidgets DefaultFeedWidgets()
{
    FeedWidgets widgets;
    widgets.new_activity_card = [](const VLActivity& activity, int role, bool is_own_activity,
                                   QWidget* parent) -> ListFormItemWidget* {
        // The list takes the card as its row.
        return new ActivityItemWidget(activity, role, is_own_activity, parent);
    };
    widgets.new_failure_banner = [](QWidget* parent, std::function<void()> retry,
                                    std::function<void()> close) -> QWidget* {
        auto* banner = new PostActivityFailureWidget(parent);
        // The banner is also the connection's context, so the callbacks go when it does. Both must
        // hold a function, since calling an empty std::function throws.
        QObject::connect(banner, &PostActivityFailureWidget::RetryPost, banner, std::move(retry));
        QObject::connect(banner, &PostActivityFailureWidget::CancelPost, banner, std::move(close));
        return banner;
    };
    return widgets;
}

void RetryPostImageUpload(int activity_id)
{
    ActivityImageUploadWorkManager::instance()->RetryWork(activity_id);
}

void EndPostImageUpload(int activity_id)
{
    ActivityImageUploadWorkManager::instance()->RemoveWork(activity_id);
}
