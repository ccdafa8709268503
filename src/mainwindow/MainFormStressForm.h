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

#include <array>
#include <optional>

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
// page. Each hosted form is built when its page is first opened (or asked
// for) and kept from then on; opening one brings its page forward. Open
// pages form a stack: a page opened over another returns to it when closed,
// and the overlay hides when the last one closes. It covers the whole
// window, dimming it with its pages' veils, or, while a live report or a web
// page is shown, only the part below the top bar. The hub's signals are
// connected from the start, so a signal that opens a page builds it then;
// a page built late gets the circle and organisation shown before.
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

    // The overlay's pages.
    enum class Page {
        kGroupShare,
        kMemberManagement,
        kMeeting,
        kVoiceReport,
        kActivity,
        kMemberPicker,
        kPrepost,
        kGroupEvent,
        kOrgShare,
        kMyOrgList,
        kCreateOrganization,
        kVideo,
        kImage,
        kReportView,
        kWeb,
    };
    static constexpr int kPageCount = int(Page::kWeb) + 1;

    // The page, built (with its form) when first asked for.
    QWidget* EnsurePage(Page page);
    bool IsBuilt(Page page) const { return pages_[size_t(page)] != nullptr; }

    // Makes the page current, lays it on the page stack and shows the
    // overlay. A page that is not there (null) opens nothing.
    void OpenPage(QWidget* page);
    // The form that takes the member picker's answer while `page` is open,
    // asked after the overlay's own: the meeting setting, the report
    // setting, the activity composer, the pre-posted report creation.
    void AddMentionTaker(QWidget* page, AtMemberInfoListTaker* taker);

    bool IsFullWindow() const { return full_window_; }
    const QVector<QWidget*>& PageStack() const { return page_stack_; }
    // Lays the overlay over a main window of that size, below the top bar
    // unless it covers the whole window.
    void FitToWindow(const QSize& window_size);

    // The hosted forms and their pages, each built when first asked for.
    QWidget* group_share_page() { return EnsurePage(Page::kGroupShare); }
    GroupShareForm* group_share_form() { return EnsureForm(Page::kGroupShare, group_share_form_); }
    MemberManagementForm* member_management_form()
    {
        return EnsureForm(Page::kMemberManagement, member_management_form_);
    }
    QWidget* web_page() { return EnsurePage(Page::kWeb); }
    VideoMeetingForm* video_meeting_form() { return EnsureForm(Page::kMeeting, video_meeting_form_); }
    PrepostActivityForm* prepost_activity_form()
    {
        return EnsureForm(Page::kPrepost, prepost_activity_form_);
    }
    ReportViewForm* report_view_form() { return EnsureForm(Page::kReportView, report_view_form_); }
    QWidget* report_page() { return EnsurePage(Page::kReportView); }
    VoiceReportForm* voice_report_form() { return EnsureForm(Page::kVoiceReport, voice_report_form_); }
    QWidget* video_page() { return EnsurePage(Page::kVideo); }
    // The player of the video that plays; null while none does.
    VideoPlayerWidget* video_player_widget() const { return video_player_widget_; }
    QWidget* image_page() { return EnsurePage(Page::kImage); }
    ImageBrowserWidget* image_browser_widget() { return EnsureForm(Page::kImage, image_browser_widget_); }
    PostActivityForm* post_activity_form() { return EnsureForm(Page::kActivity, post_activity_form_); }
    SelectAtMemberForm* select_at_member_form()
    {
        return EnsureForm(Page::kMemberPicker, select_at_member_form_);
    }
    OrganizationShareForm* org_share_form() { return EnsureForm(Page::kOrgShare, org_share_form_); }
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
    // Closes the page and every page opened over it; a page that is not open
    // closes nothing.
    void ClosePageAndThoseOverIt(QWidget* page);
    void OnQuitEvent();

private:
    template <typename Form>
    Form* EnsureForm(Page page, Form* const& form)
    {
        EnsurePage(page);
        return form;
    }
    QWidget* BuildPage(Page page);
    // Hands a page's form the circle and the organisation shown so far.
    void PassCurrentState(Page page);
    void ConnectSignalHub();
    // The report's and the meeting's begin and end reach the overlay after
    // the form that holds them, which connects itself when it is built.
    void ConnectReportSignals();
    void ConnectMeetingSignals();
    QWidget* BuildGroupSharePage();
    QWidget* BuildMemberManagementPage();
    QWidget* BuildActivityPage();
    QWidget* BuildMemberPickerPage();
    void ShowBelowTopBar();
    void ShowWholeWindow();
    QWidget* NewTransparentPage();
    QWidget* BuildMeetingPage();
    QWidget* BuildPrepostPage();
    QWidget* BuildGroupEventPage();
    QWidget* BuildVideoPage();
    QWidget* BuildImagePage();
    // A new player for one video on the video page, which it opens.
    void OpenVideoPlayer(int source_type, const VLMultimedia& video, const QUrl& local_file_url);
    QWidget* BuildVoiceReportPage();
    QWidget* BuildOrgSharePage();
    QWidget* BuildMyOrgListPage();
    QWidget* BuildCreateOrganizationPage();
    QWidget* BuildReportViewPage();
    // The meeting page's view on an off-the-record profile, made on first use.
    // False (nothing made) when the web engine cannot be loaded.
    bool CreateWebView();
    AtMemberInfoListTaker* MentionTakerFor(QWidget* call_widget) const;
    // The taker of a page that takes the member picker's answer; null for
    // the other pages and for a page not built.
    AtMemberInfoListTaker* OwnMentionTaker(Page page) const;

    VLFavoGroup current_group_;
    // The circle's detail and the organisation last shown; empty until then.
    std::optional<VLFavoGroupDetail> current_group_detail_;
    std::optional<VLOrganization> current_organization_;
    QVector<QWidget*> page_stack_;
    // The pages built so far; null until first asked for.
    std::array<QWidget*, kPageCount> pages_{};
    OrganizationShareForm* org_share_form_ = nullptr;
    GroupShareForm* group_share_form_ = nullptr;
    MemberManagementForm* member_management_form_ = nullptr;
    VideoMeetingForm* video_meeting_form_ = nullptr;
    VoiceReportForm* voice_report_form_ = nullptr;
    PostActivityForm* post_activity_form_ = nullptr;
    PrepostActivityForm* prepost_activity_form_ = nullptr;
    GroupEventForm* group_event_form_ = nullptr;
    MyOrgListForm* my_org_list_form_ = nullptr;
    CreateOrganizationForm* create_organization_form_ = nullptr;
    SelectAtMemberForm* select_at_member_form_ = nullptr;
    bool full_window_ = true;
    VideoPlayerWidget* video_player_widget_ = nullptr;
    ReportViewForm* report_view_form_ = nullptr;
    PlatformWebView* web_view_ = nullptr;
    ImageBrowserWidget* image_browser_widget_ = nullptr;
    QVector<QPair<QWidget*, AtMemberInfoListTaker*>> mention_takers_;
};
