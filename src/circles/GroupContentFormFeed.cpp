// The circle page's feed: paging, the page replies, the posts whose images
// still upload, and the feed's scroll position.
#include "circles/GroupContentForm.h"
#include "common/HideRequests.h"
#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "model/VLPage.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "session/CurrentUserInfo.h"
#include "widgets/ContentExceptionWidget.h"
#include "widgets/list/ListForm.h"
#include "widgets/list/ListFormItemWidget.h"

#include <QJsonDocument>
#include <QNetworkReply>
#include <QScrollBar>

void GroupContentForm::OnRefreshButtonClicked()
{
    LoadFavoContent(favo_);
}

void GroupContentForm::OnReloadContent()
{
    qCDebug(lcCircles) << "GroupContentForm::OnReloadContent";
    RefreshActivityList();
}

void GroupContentForm::RefreshActivityList()
{
    paging_.Restart(favo_.entity.id, search_keyword_);
    shown_activity_count_ = 0;
    activity_list_->Clear();
    HidePlaceholders();
    RequestActivityPage();
    EmitHideRequests();
}

void GroupContentForm::RequestActivityPage()
{
    // Nothing while a page is on its way, also the first page of a reload
    // that found it in flight.
    const std::optional<ActivityFeedPaging::Request> request = paging_.RequestNextPage();
    if (!request) {
        return;
    }
    QNetworkReply* reply = nullptr;
    if (request->keyword.isEmpty()) {
        reply = NetworkManager::instance()->GetActivityList(request->group_id, request->page);
    } else {
        search_mode_ = true;
        reply =
            NetworkManager::instance()->SearchActivity(request->group_id, request->keyword, request->page);
        qCDebug(lcCircles) << "SearchActivity"
                           << "activity_page_index_" << request->page << "page" << request->page;
    }
    if (!reply) {
        return;
    }
    SetRequestTicket(reply, request->ticket);
    connect(reply, &QNetworkReply::finished, this, &GroupContentForm::OnGetActivityListRequestFinished);
}

void GroupContentForm::OnGetActivityListRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    if (!reply) {
        return;
    }
    const std::optional<ActivityFeedPaging::Request> request =
        paging_.TakeReply(RequestTicketOf(reply.get()));
    if (!request) {
        // Asked for another circle or keyword, or superseded by a reload.
        qCDebug(lcCircles) << "GroupContentForm: a page reply of an earlier request dropped";
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        // With cards on screen the same page is asked again on the next scroll.
        if (shown_activity_count_ == 0) {
            ShowPlaceholder(failed_placeholder_);
        }
        return;
    }
    if (request->page == 1 && request->keyword.isEmpty()) {
        emit RefreshActivityListSucceed();
    }
    const VLActivityPage page(QJsonDocument::fromJson(reply->readAll()).object());
    paging_.PageArrived(!page.next.isEmpty());

    // The posts whose images still upload lead the first page of their
    // circle, shown once: the server's copy of such a post is left out.
    QVector<VLActivity> activities;
    if (request->page == 1) {
        activities = pending_posts_.ForGroup(request->group_id);
    }
    for (const VLActivity& activity : page.results) {
        if (!pending_posts_.Contains(activity.id)) {
            activities.append(activity);
        }
    }
    for (const VLActivity& activity : activities) {
        AddActivityItem(activity);
    }
    if (shown_activity_count_ == 0) {
        ShowPlaceholder(empty_placeholder_);
    }
}

void GroupContentForm::AddActivityItem(const VLActivity& activity)
{
    ++shown_activity_count_;
    const bool is_own_activity = activity.author.id == GetCurrentUserInfo().id;
    ListFormItemWidget* card =
        feed_widgets_.new_activity_card(activity, role_, is_own_activity, activity_list_->list_form_widget_);
    if (!card) {
        return;
    }
    // A post whose images still upload that is deleted is given up: it
    // leaves the pending posts (so no reload shows it again) and its upload
    // ends. Connected before the list's own hook, whose deletion may reload
    // the feed.
    const int id = activity.id;
    connect(card, &ListFormItemWidget::DeletCurrentItem, this, [this, id]() {
        if (!pending_posts_.Contains(id)) {
            return;
        }
        RemoveFailureBanner(id);
        pending_posts_.Remove(id);
        EndPostImageUpload(id);
    });
    activity_list_->AddItemWidget(card, 0, Qt::AlignTop);
}

void GroupContentForm::OnScrollBarValueChanged(int current_value)
{
    if (paging_.WantsNextPageAt(current_value, activity_list_->verticalScrollBar()->maximum())) {
        RequestActivityPage();
    }
}

void GroupContentForm::OnDeleteActivityItemSucceed()
{
    --favo_group_detail_.activity_count;
    --shown_activity_count_;
    ShowActivityCount();
    if (activity_list_->item_widget_list_.isEmpty()) {
        qCDebug(lcCircles) << "GroupContentForm::OnDeleteItemSucceed RefreshActivityList";
        RefreshActivityList();
    }
}

void GroupContentForm::OnStoreActivityFormScrollValue(int activity_id)
{
    scroll_values_[activity_id] = activity_list_->verticalScrollBar()->value();
}

void GroupContentForm::OnLoadActivityFormScrollValue(int activity_id)
{
    activity_list_->verticalScrollBar()->setValue(scroll_values_[activity_id]);
}

void GroupContentForm::OnPostPreviewActivity(VLActivity activity)
{
    pending_posts_.Add(activity);
    LoadFavoContent(favo_);
}

void GroupContentForm::OnActivityImageUploadWorkFinished(VLActivity activity, bool success)
{
    if (!pending_posts_.Finish(activity.id, success, favo_.entity.id)) {
        return;
    }
    // A failure of a post of the circle on screen: a banner of its own, so an
    // earlier failure keeps its banner and its retry.
    for (const auto& banner : failure_banners_) {
        if (banner.first == activity.id && banner.second) {
            return;
        }
    }
    const int id = activity.id;
    QWidget* banner = feed_widgets_.new_failure_banner(
        this, [this, id]() { OnRetryPost(id); }, [this, id]() { OnCancelPost(id); });
    if (!banner) {
        return;
    }
    banner->setFixedSize(width() - kPanelWidth - 4, 48);
    failure_banners_.append({id, banner});
    PlaceFailureBanners();
    banner->show();
    banner->raise();
}

void GroupContentForm::RemoveFailureBanner(int activity_id)
{
    for (int i = 0; i < failure_banners_.size(); ++i) {
        if (failure_banners_.at(i).first == activity_id) {
            // Deleted later: the banner may be in the middle of its own click.
            if (QWidget* banner = failure_banners_.at(i).second) {
                banner->hide();
                banner->deleteLater();
            }
            failure_banners_.remove(i);
            break;
        }
    }
    PlaceFailureBanners();
}

void GroupContentForm::OnRetryPost(int activity_id)
{
    RemoveFailureBanner(activity_id);
    pending_posts_.Retry(activity_id);
    RetryPostImageUpload(activity_id);
}

void GroupContentForm::OnCancelPost(int activity_id)
{
    // Closing the banner gives the post up; its preview leaves with the next
    // load of the feed.
    RemoveFailureBanner(activity_id);
    pending_posts_.Remove(activity_id);
}
