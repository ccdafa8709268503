#pragma once

#include "model/VLActivity.h"
#include "model/VLAtMemberInfo.h"
#include "model/VLFavo.h"
#include "model/VLFavoGroupDetail.h"
#include "model/VLMediaRecords.h"
#include "model/VLOrganization.h"
#include "model/VLReport.h"

#include <QList>
#include <QPair>
#include <QStackedWidget>
#include <QStringList>
#include <QUrl>
#include <QVector>

class AtMemberInfoListTaker;
class CreateOrganizationForm;
class GroupEventForm;
class GroupShareForm;
class ImageBrowserWidget;
class MemberManagementForm;
class MyOrgListForm;
class OrganizationShareForm;
class PlatformWebView;
class PostActivityForm;
class PrepostActivityForm;
class ReportViewForm;
class SelectAtMemberForm;
class VideoMeetingForm;
class VideoPlayerWidget;
class VoiceReportForm;

// The layer of the main window in which feature forms open over the circle
// page. Every hosted form is created once and kept; opening one brings its
// page forward. Open pages form a stack: a page opened over another returns
// to it when closed, and the overlay hides when the last one closes. It
// covers the whole window, dimming it with its pages' veils, or, while a live
// report or a web page is shown, only the part below the top bar.
//
// The hosted forms plug in here as they come: until then their page
// pointers stay null, opening them does nothing and their signals are not
// connected. What works already: the page stack and both geometries, the
// meeting web page, the mention dispatch with the member picker, the voice
// report page and the end of its live report, the circle pages (share,
// members), the activity composer, the video meeting, pre-posted report and
// report view pages, the group event page, the organisation pages (my
// organisations, create organisation, organisation share), and the video and
// image pages.
class MainFormStressForm : public QStackedWidget {
    Q_OBJECT

public:
    // The height of the top bar with its separator: below it lies the
    // overlay while a report or a web page is shown.
    static constexpr int kTopBarHeight = 90;

    explicit MainFormStressForm(QWidget* parent);
    ~MainFormStressForm() override;

    // Ends the live voice report for the main window's exit questions:
    // stops the live push and has the report control panel ask the server
    // to end the report; SignalForwarder::ReportEnd follows once it agreed.
    void StopLiveReport();

    // Makes the page current, lays it on the page stack and shows the
    // overlay. A page that is not there yet (null) opens nothing.
    void OpenPage(QWidget* page);
    // The form that takes the member picker's answer while `page` is open.
    // Asked in the order added: the meeting setting, the report setting, the
    // activity composer, the pre-posted report creation.
    void AddMentionTaker(QWidget* page, AtMemberInfoListTaker* taker);

    bool IsFullWindow() const { return full_window_; }
    const QVector<QWidget*>& PageStack() const { return page_stack_; }
    // Lays the overlay over a main window of that size, below the top bar
    // unless it covers the whole window.
    void FitToWindow(const QSize& window_size);

    QWidget* group_share_page() const { return group_share_page_; }
    GroupShareForm* group_share_form() const { return group_share_form_; }
    MemberManagementForm* member_management_form() const { return member_management_form_; }
    QWidget* web_page() const { return web_page_; }
    VideoMeetingForm* video_meeting_form() const { return video_meeting_form_; }
    PrepostActivityForm* prepost_activity_form() const { return prepost_activity_form_; }
    ReportViewForm* report_view_form() const { return report_view_form_; }
    QWidget* report_page() const { return report_page_; }
    VoiceReportForm* voice_report_form() const { return voice_report_form_; }
    QWidget* video_page() const { return video_page_; }
    // The player of the video that plays; null while none does.
    VideoPlayerWidget* video_player_widget() const { return video_player_widget_; }
    QWidget* image_page() const { return image_page_; }
    ImageBrowserWidget* image_browser_widget() const { return image_browser_widget_; }
    PostActivityForm* post_activity_form() const { return post_activity_form_; }
    SelectAtMemberForm* select_at_member_form() const { return select_at_member_form_; }
    OrganizationShareForm* org_share_form() const { return org_share_form_; }
    // Null until the first meeting page opens.
    PlatformWebView* web_view() const { return web_view_; }

public slots:
    void OnCurrentGroupInfoUpdated(VLFavo favo, VLFavoGroupDetail favo_group_detail);
    void OnViewGroupMemberButtonClicked();
    void OnPostMeetingPushButtonClicked();
    void OnPostReportPushButtonClicked();
    void OnPostActivityPushButtonClicked();
    void OnPrePostPushButtonClicked();
    void OnGroupEventButtonClicked();
    void OnShowMyOrgListForm();
    void OnHideMyOrgListForm();
    void ShowCreateOrganizationForm();
    void HideCreateOrganizationForm();
    void OnShowGroupShareForm();
    void OnHideGroupShareForm();
    void OnShowOrgShareForm();
    void OnHideOrgShareForm();
    void OnOrganizationViewShown(VLOrganization organization);
    void OnCloseVideoPlayer();
    void OnMeetingBegin();
    void OnMeetingEnd();
    void OnReportBegin();
    void OnReportEnd();
    void OnPostActivityEnd();
    void OnPostImageActivitySucceed();
    void OnCancelMemberManagement();
    void OnCancelPostMeeting();
    void OnCancelPostReport();
    void OnCancelPostActivity();
    void OnClosePrepostActivityForm();
    void OnBeginPrepostedReport(VLReport report, VLFavoGroup group);
    void OnCloseGroupEventForm();
    void PlayVideo(VLMultimedia video);
    void PlayVideo(QString local_file_path);
    void OpenVoiceReport(QString url, VLActivity activity);
    void OpenVideoMeeting(QString url, VLActivity activity);
    void OnQuitWebBrowserMode();
    void BrowseImages(int activity_id, QVector<VLImage> images, int initial_image_index);
    void BrowseImages(QStringList image_path_list, int initial_image_index);
    void OnSelectAtMember(QWidget* widget, int group_id, QVector<int> at_member_id_list, bool at_all);
    void OnSelectAtMemberFinished();
    void OnConfirmSelectAtMemberIdList(QWidget* call_widget, QList<VLAtMemberInfo> members,
                                       QList<int> at_member_id_list, bool at_all);
    void CloseCurrentStickForm();
    void OnQuitEvent();

private:
    // The circle share page and the member page, and the circle's detail
    // for their forms.
    void BuildCirclePages();
    void PassCircleDetail(const VLFavoGroupDetail& detail);
    // The activity composer's page and the member picker's page.
    void BuildActivityPages();
    void ShowBelowTopBar();
    void ShowWholeWindow();
    QWidget* NewTransparentPage();
    void BuildMeetingPage();
    void BuildPrepostPage();
    void BuildVideoPage();
    void BuildImagePage();
    // A new player for one video on the video page, which it opens.
    void OpenVideoPlayer(int source_type, const VLMultimedia& video, const QUrl& local_file_url);
    void BuildVoiceReportPage();
    void BuildOrganizationPages();
    void BuildReportViewPage();
    // The meeting page's view on an off-the-record profile, made on first use.
    // False (nothing made) when the web engine cannot be loaded.
    bool CreateWebView();
    AtMemberInfoListTaker* MentionTakerFor(QWidget* call_widget) const;

    VLFavoGroup current_group_;
    VLOrganization current_organization_;
    QVector<QWidget*> page_stack_;
    // Pages of the hosted forms; null until their forms exist.
    QWidget* org_share_page_ = nullptr;
    OrganizationShareForm* org_share_form_ = nullptr;
    QWidget* group_share_page_ = nullptr;
    GroupShareForm* group_share_form_ = nullptr;
    QWidget* member_management_page_ = nullptr;
    MemberManagementForm* member_management_form_ = nullptr;
    QWidget* video_meeting_page_ = nullptr;
    VideoMeetingForm* video_meeting_form_ = nullptr;
    VoiceReportForm* voice_report_form_ = nullptr;
    QWidget* voice_report_page_ = nullptr;
    QWidget* post_activity_page_ = nullptr;
    PostActivityForm* post_activity_form_ = nullptr;
    QWidget* prepost_activity_page_ = nullptr;
    PrepostActivityForm* prepost_activity_form_ = nullptr;
    QWidget* group_event_page_ = nullptr;
    GroupEventForm* group_event_form_ = nullptr;
    QWidget* my_org_list_page_ = nullptr;
    MyOrgListForm* my_org_list_form_ = nullptr;
    QWidget* create_organization_page_ = nullptr;
    CreateOrganizationForm* create_organization_form_ = nullptr;
    QWidget* select_at_member_page_ = nullptr;
    SelectAtMemberForm* select_at_member_form_ = nullptr;
    bool full_window_ = true;
    QWidget* video_page_ = nullptr;
    VideoPlayerWidget* video_player_widget_ = nullptr;
    QWidget* report_page_ = nullptr;
    ReportViewForm* report_view_form_ = nullptr;
    QWidget* web_page_ = nullptr;
    PlatformWebView* web_view_ = nullptr;
    QWidget* image_page_ = nullptr;
    ImageBrowserWidget* image_browser_widget_ = nullptr;
    QVector<QPair<QWidget*, AtMemberInfoListTaker*>> mention_takers_;
};
