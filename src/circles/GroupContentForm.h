#pragma once

#include "circles/FeedWidgets.h"
#include "model/VLActivity.h"
#include "model/VLFavo.h"
#include "model/VLFavoGroupDetail.h"
#include "model/VLMediaRecords.h"
#include "model/VLOrganization.h"
#include "model/circles/ActivityFeedPaging.h"
#include "model/circles/PendingPostList.h"
#include "network/RequestTicket.h"

#include <QMap>
#include <QPointer>
#include <QVector>
#include <QWidget>

#include <functional>

class ContentExceptionWidget;
class FunctionPushButton;
class GroupMessageNoticeWidget;
class ListForm;
class MenuForm;
class QAction;
class QLabel;
class QPushButton;
class SearchResultsPopupWidget;
class VLFileDownloadPopupWidget;

// The page of one followed circle: on the left its activity feed, paged from
// the server as the user scrolls (or the results of an activity search), on
// the right the circle's portrait, name, organisation, introduction, two
// counters, the function buttons and the member button. Over the feed lie
// the new-activity notice, the placeholders of an empty feed and of a feed
// that failed to load, the banners of failed posts and the bar of finished
// downloads; over the main window it opens the search popup. The main window
// makes one page and turns it from circle to circle with LoadFavoContent.
//
// Every reply is tied to the request that asked for it: a page, detail, role
// or unfollow reply that belongs to another circle, another keyword or a
// superseded request changes nothing.
class GroupContentForm : public QWidget {
    Q_OBJECT

public:
    // The width of the information panel on the right.
    static constexpr int kPanelWidth = 340;

    explicit GroupContentForm(QWidget* parent = nullptr);
    ~GroupContentForm() override;

    // Shows another (or the same) followed circle and loads its feed.
    void LoadFavoContent(const VLFavo& favo);

    // Where the search popup finds the circles the main window lists.
    void SetFollowedFavoSource(std::function<QVector<VLFavo>()> source);
    // What makes the feed's cards and the failure banners (a test stands
    // widgets of its own in for them).
    void SetFeedWidgets(const FeedWidgets& widgets);

    // The parts that the main window connects and drives.
    FunctionPushButton* video_meeting_button_ = nullptr;
    FunctionPushButton* voice_report_button_ = nullptr;
    FunctionPushButton* post_activity_button_ = nullptr;
    FunctionPushButton* prepost_button_ = nullptr;
    FunctionPushButton* group_event_button_ = nullptr;
    QPushButton* group_member_button_ = nullptr;
    GroupMessageNoticeWidget* message_notice_widget_ = nullptr;
    // The followed circle on screen.
    VLFavo favo_;

    QWidget* information_panel() const { return information_panel_; }
    ListForm* activity_list() const { return activity_list_; }
    const ActivityFeedPaging& paging() const { return paging_; }
    int role() const { return role_; }
    // The banners of failed posts, in the order they came.
    QList<QWidget*> FailureBanners() const;
    SearchResultsPopupWidget* search_popup() const { return search_popup_; }

signals:
    void CurrentGroupInfoUpdated(VLFavo favo, VLFavoGroupDetail favo_group_detail);
    void RefreshActivityListSucceed();

public slots:
    void OnRefreshButtonClicked();
    void RefreshActivityList();
    void OnReloadContent();
    void OnGroupShareButtonClicked();
    void OnQuitGroupActionTriggered();
    void OnQuitGroupRequestFinished();
    void OnGetMyGroupRoleRequestFinished();
    void OnGetGroupDetailInfoRequestFinishied();
    void OnGetActivityListRequestFinished();
    void OnDeleteActivityItemSucceed();
    void Search(QString keyword, bool is_return_button_hidden);
    void QuitSearchActivityMode();
    void OnScrollBarValueChanged(int current_value);
    void OnFileDownloadSuccess(VLFile file, QString download_path);
    void OnFileDownloadPopupClosed();
    void OnShowActivitySearchResults(QString search_text);
    void OnSelectFavo();
    void OnCancelSearch();
    void OnStoreActivityFormScrollValue(int activity_id);
    void OnLoadActivityFormScrollValue(int activity_id);
    void OnPostPreviewActivity(VLActivity activity);
    void OnActivityImageUploadWorkFinished(VLActivity activity, bool success);
    void OnRetryPost(int activity_id);
    void OnCancelPost(int activity_id);
    void OnUpdateOrgInfo(VLOrganization org);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* BuildInformationPanel();
    QWidget* BuildNameRow();
    QWidget* BuildCounterBlock();
    QWidget* BuildFunctionColumn();
    QWidget* BuildMemberButtonBox();
    void ConnectSignalHub();

    void RequestActivityPage();
    void AddActivityItem(const VLActivity& activity);
    void DisplayGroupDetail(const VLFavoGroupDetail& detail);
    void ShowActivityCount();
    void PlaceOverlaidChildren();
    void PlaceFileDownloadPopup();
    void PlaceFailureBanners();
    void ShowPlaceholder(ContentExceptionWidget* placeholder);
    void HidePlaceholders();
    void CloseSearchPopup();
    void RemoveFailureBanner(int activity_id);

    QWidget* information_panel_ = nullptr;
    QLabel* portrait_label_ = nullptr;
    QLabel* name_label_ = nullptr;
    QPushButton* quit_group_button_ = nullptr;
    MenuForm* quit_group_menu_ = nullptr;
    QAction* quit_group_action_ = nullptr;
    QLabel* organization_label_ = nullptr;
    QLabel* introduction_label_ = nullptr;
    QPushButton* activity_count_button_ = nullptr;
    QPushButton* member_count_button_ = nullptr;
    QPushButton* share_button_ = nullptr;
    ListForm* activity_list_ = nullptr;
    VLFileDownloadPopupWidget* file_download_popup_ = nullptr;
    SearchResultsPopupWidget* search_popup_ = nullptr;
    ContentExceptionWidget* empty_placeholder_ = nullptr;
    ContentExceptionWidget* failed_placeholder_ = nullptr;

    VLFavoGroupDetail favo_group_detail_;
    ActivityFeedPaging paging_;
    // Activities the feed holds, whether or not a card shows them.
    int shown_activity_count_ = 0;
    QString search_keyword_;
    bool search_mode_ = false;
    int role_ = 0;
    QMap<int, int> scroll_values_;
    PendingPostList pending_posts_;
    // The banner of each failed post, by activity id, in the order they came.
    QVector<QPair<int, QPointer<QWidget>>> failure_banners_;

    LatestRequest role_request_;
    LatestRequest detail_request_;
    std::function<QVector<VLFavo>()> followed_favo_source_;
    FeedWidgets feed_widgets_;
};
