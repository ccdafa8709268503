#include "mainwindow/MainFormStressForm.h"

#include "activities/PostActivityForm.h"
#include "activities/SelectAtMemberForm.h"
#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "groupevent/GroupEventForm.h"
#include "organization/CreateOrganizationForm.h"
#include "organization/MyOrgListForm.h"
#include "organization/OrganizationShareForm.h"
#include "report/ReportControlForm.h"
#include "report/ReportSettingForm.h"
#include "report/VoiceReportForm.h"
#include "report/meeting/MeetingSettingForm.h"
#include "report/meeting/VideoMeetingForm.h"
#include "report/prepost/CreatePrepostActivityForm.h"
#include "report/prepost/PrepostActivityForm.h"
#include "report/view/ReportViewForm.h"
#include "widgets/AtMemberInfoListTaker.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/VeiledPage.h"
#include "widgets/web/PlatformWebView.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const QString kTextMeetingNeedsOrganization = QStringLiteral("当前不支持在非机构圈发布视频会议");

// Callers of the member picker that are not pages of their own: they take
// the answer when no open page does.
const char* const kMentionCallerClasses[] = {"ActivityCommentForm", "ActivityCommentItemWidget"};

}  // namespace

MainFormStressForm::MainFormStressForm(QWidget* parent) : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("MainFormStressForm"));
    if (parent)
        setFixedSize(parent->size());

    // The pages are built in the stack's order.
    BuildCirclePages();
    BuildMeetingPage();
    BuildVoiceReportPage();
    BuildActivityPages();
    BuildPrepostPage();

    // The group event form draws its own veil and card.
    group_event_form_ = new GroupEventForm();
    group_event_page_ = group_event_form_;
    connect(group_event_form_, &GroupEventForm::CloseGroupEventForm, this,
            &MainFormStressForm::OnCloseGroupEventForm);
    addWidget(group_event_page_);

    BuildOrganizationPages();
    BuildVideoPage();
    BuildImagePage();
    BuildReportViewPage();

    web_page_ = NewTransparentPage();
    addWidget(web_page_);

    SignalForwarder* hub = SignalForwarder::instance();
    connect(hub, &SignalForwarder::ReportBegin, this, &MainFormStressForm::OnReportBegin);
    connect(hub, &SignalForwarder::PrepostReportBegin, this, &MainFormStressForm::OnReportBegin);
    connect(hub, &SignalForwarder::ReportEnd, this, &MainFormStressForm::OnReportEnd);
    connect(hub, &SignalForwarder::OpenVideoMeeting, this, &MainFormStressForm::OpenVideoMeeting);
    connect(hub, &SignalForwarder::PostPreviewActivity, this,
            &MainFormStressForm::OnPostImageActivitySucceed);
    connect(hub, &SignalForwarder::QuitWebBrowserMode, this, &MainFormStressForm::OnQuitWebBrowserMode);
    connect(hub, &SignalForwarder::ConfirmSelectAtMemberIdList, this,
            &MainFormStressForm::OnConfirmSelectAtMemberIdList);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &MainFormStressForm::OnQuitEvent);
}

MainFormStressForm::~MainFormStressForm()
{
    OnQuitEvent();
}

QWidget* MainFormStressForm::NewTransparentPage()
{
    auto* page = new QWidget;
    page->setStyleSheet(QStringLiteral("background: transparent"));
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    return page;
}

void MainFormStressForm::BuildMeetingPage()
{
    video_meeting_form_ = new VideoMeetingForm;
    video_meeting_page_ = video_meeting_form_;
    addWidget(video_meeting_page_);
    MeetingSettingForm* setting_form = video_meeting_form_->meeting_setting_form();
    connect(setting_form, &MeetingSettingForm::CancelPostMeeting, this,
            &MainFormStressForm::OnCancelPostMeeting);
    AddMentionTaker(video_meeting_page_, setting_form);
    SignalForwarder* hub = SignalForwarder::instance();
    connect(hub, &SignalForwarder::MeetingBegin, this, &MainFormStressForm::OnMeetingBegin);
    connect(hub, &SignalForwarder::MeetingEnd, this, &MainFormStressForm::OnMeetingEnd);
}

void MainFormStressForm::BuildPrepostPage()
{
    prepost_activity_form_ = new PrepostActivityForm;
    prepost_activity_page_ = prepost_activity_form_;
    addWidget(prepost_activity_page_);
    connect(prepost_activity_form_, &PrepostActivityForm::ClosePrepostActivityForm, this,
            &MainFormStressForm::OnClosePrepostActivityForm);
    connect(prepost_activity_form_, &PrepostActivityForm::BeginPrepostedReport, this,
            &MainFormStressForm::OnBeginPrepostedReport);
    AddMentionTaker(prepost_activity_page_, prepost_activity_form_->create_form());
}

void MainFormStressForm::BuildReportViewPage()
{
    report_view_form_ = new ReportViewForm;
    report_page_ = NewTransparentPage();
    report_page_->layout()->addWidget(report_view_form_);
    addWidget(report_page_);
    connect(SignalForwarder::instance(), &SignalForwarder::OpenVoiceReport, this,
            &MainFormStressForm::OpenVoiceReport);
}

void MainFormStressForm::BuildVoiceReportPage()
{
    // The form dims its own setting page; the hub's report begin and end
    // move the overlay below the top bar and back.
    voice_report_form_ = new VoiceReportForm;
    voice_report_page_ = voice_report_form_;
    connect(voice_report_form_->report_setting_form(), &ReportSettingForm::CancelPostReport, this,
            &MainFormStressForm::OnCancelPostReport);
    addWidget(voice_report_page_);
    AddMentionTaker(voice_report_page_, voice_report_form_->report_setting_form());
}

void MainFormStressForm::BuildOrganizationPages()
{
    SignalForwarder* hub = SignalForwarder::instance();
    org_share_form_ = new OrganizationShareForm;
    org_share_page_ = NewVeiledPage(QStringLiteral("org_share_widget_"), org_share_form_);
    addWidget(org_share_page_);
    connect(hub, &SignalForwarder::ShowOrgShareForm, this, &MainFormStressForm::OnShowOrgShareForm);
    connect(hub, &SignalForwarder::HideOrgShareForm, this, &MainFormStressForm::OnHideOrgShareForm);

    my_org_list_form_ = new MyOrgListForm;
    my_org_list_page_ = NewVeiledPage(QStringLiteral("my_org_list_widget_"), my_org_list_form_);
    addWidget(my_org_list_page_);
    connect(hub, &SignalForwarder::ShowMyOrgListForm, this, &MainFormStressForm::OnShowMyOrgListForm);
    connect(hub, &SignalForwarder::HideMyOrgListForm, this, &MainFormStressForm::OnHideMyOrgListForm);

    create_organization_form_ = new CreateOrganizationForm;
    create_organization_page_ =
        NewVeiledPage(QStringLiteral("create_organization_widget_"), create_organization_form_);
    addWidget(create_organization_page_);
    connect(hub, &SignalForwarder::ShowCreateOrganizationForm, this,
            &MainFormStressForm::ShowCreateOrganizationForm);
    connect(hub, &SignalForwarder::HideCreateOrganizationForm, this,
            &MainFormStressForm::HideCreateOrganizationForm);
}

void MainFormStressForm::OpenPage(QWidget* page)
{
    if (!page)
        return;
    setCurrentWidget(page);
    page_stack_.append(page);
    show();
}

void MainFormStressForm::CloseCurrentStickForm()
{
    if (page_stack_.isEmpty()) {
        hide();
        return;
    }
    page_stack_.removeLast();
    if (page_stack_.isEmpty())
        hide();
    else
        setCurrentWidget(page_stack_.last());
}

void MainFormStressForm::FitToWindow(const QSize& window_size)
{
    if (full_window_) {
        move(0, 0);
        setFixedSize(window_size);
    } else {
        move(0, kTopBarHeight);
        setFixedSize(window_size.width(), window_size.height() - kTopBarHeight);
    }
}

void MainFormStressForm::ShowBelowTopBar()
{
    full_window_ = false;
    // Measured from the window, so a second request does not shrink it again.
    if (parentWidget())
        FitToWindow(parentWidget()->size());
}

void MainFormStressForm::ShowWholeWindow()
{
    full_window_ = true;
    if (parentWidget())
        FitToWindow(parentWidget()->size());
}

void MainFormStressForm::StopLiveReport()
{
    emit SignalForwarder::instance()->ReportLiveRecorderEnd();
    voice_report_form_->report_control_form()->EndReportLive();
}

void MainFormStressForm::AddMentionTaker(QWidget* page, AtMemberInfoListTaker* taker)
{
    mention_takers_.append({page, taker});
}

void MainFormStressForm::OnCurrentGroupInfoUpdated(VLFavo favo, VLFavoGroupDetail favo_group_detail)
{
    current_group_ = favo.entity;
    PassCircleDetail(favo_group_detail);
    // The circle goes to every form that posts into it or shows it.
    video_meeting_form_->SetCurrentGroup(current_group_);
    prepost_activity_form_->SetCurrentGroup(current_group_);
    voice_report_form_->SetCurrentGroup(current_group_);
    group_event_form_->SetCurrentGroup(current_group_);
    post_activity_form_->SetFavoGroup(current_group_);
    if (report_view_form_)
        report_view_form_->SetCurrentGroup(current_group_);
}

void MainFormStressForm::OnViewGroupMemberButtonClicked()
{
    OpenPage(member_management_page_);
}

void MainFormStressForm::OnPostMeetingPushButtonClicked()
{
    if (current_group_.organization == 0) {
        MessageBoxForm::ShowToast(kTextMeetingNeedsOrganization);
        return;
    }
    video_meeting_form_->setCurrentIndex(0);
    OpenPage(video_meeting_page_);
}

void MainFormStressForm::OnPostReportPushButtonClicked()
{
    voice_report_form_->setCurrentIndex(0);
    OpenPage(voice_report_page_);
}

void MainFormStressForm::OnPostActivityPushButtonClicked()
{
    OpenPage(post_activity_page_);
}

void MainFormStressForm::OnPrePostPushButtonClicked()
{
    qCDebug(lcMainWindow) << "OnPrePostPushButtonClicked";
    OpenPage(prepost_activity_page_);
}

void MainFormStressForm::OnGroupEventButtonClicked()
{
    qCDebug(lcMainWindow) << "OnGroupEventButtonClicked";
    OpenPage(group_event_page_);
    group_event_form_->LoadGroupEvent();
}

void MainFormStressForm::OnShowMyOrgListForm()
{
    qCDebug(lcMainWindow) << "OnShowMyOrgListForm";
    OpenPage(my_org_list_page_);
}

void MainFormStressForm::OnHideMyOrgListForm()
{
    qCDebug(lcMainWindow) << "MainFormStressForm::OnHideMyOrgListForm";
    CloseCurrentStickForm();
}

void MainFormStressForm::ShowCreateOrganizationForm()
{
    qCDebug(lcMainWindow) << "ShowCreateOrganizationForm";
    OpenPage(create_organization_page_);
}

void MainFormStressForm::HideCreateOrganizationForm()
{
    qCDebug(lcMainWindow) << "MainFormStressForm::HideCreateOrganizationForm";
    CloseCurrentStickForm();
}

void MainFormStressForm::OnShowGroupShareForm()
{
    qCDebug(lcMainWindow) << "OnShowGroupShareForm";
    OpenPage(group_share_page_);
}

void MainFormStressForm::OnHideGroupShareForm()
{
    qCDebug(lcMainWindow) << "MainFormStressForm::OnHideGroupShareForm";
    CloseCurrentStickForm();
}

void MainFormStressForm::OnShowOrgShareForm()
{
    qCDebug(lcMainWindow) << "OnShowOrgShareForm";
    OpenPage(org_share_page_);
}

void MainFormStressForm::OnHideOrgShareForm()
{
    qCDebug(lcMainWindow) << "MainFormStressForm::OnHideOrgShareForm";
    CloseCurrentStickForm();
}

void MainFormStressForm::OnOrganizationViewShown(VLOrganization organization)
{
    qCDebug(lcMainWindow).noquote() << "MainFormStressForm::OnOrganizationViewShown    organization name:"
                                    << organization.name;
    current_organization_ = organization;
    org_share_form_->SetOrganization(current_organization_);
}

void MainFormStressForm::OnMeetingBegin()
{
    qCDebug(lcMainWindow) << "meeting was begin";
    emit SignalForwarder::instance()->MeetingEnd();
}

void MainFormStressForm::OnMeetingEnd()
{
    qCDebug(lcMainWindow) << "meeting was end";
    CloseCurrentStickForm();
    emit SignalForwarder::instance()->RefreshGroupContentDisplay();
}

void MainFormStressForm::OnReportBegin()
{
    ShowBelowTopBar();
}

void MainFormStressForm::OnReportEnd()
{
    ShowWholeWindow();
    CloseCurrentStickForm();
    emit SignalForwarder::instance()->RefreshGroupContentDisplay();
}

void MainFormStressForm::OnPostActivityEnd()
{
    CloseCurrentStickForm();
    emit SignalForwarder::instance()->RefreshGroupContentDisplay();
}

void MainFormStressForm::OnPostImageActivitySucceed()
{
    CloseCurrentStickForm();
}

void MainFormStressForm::OnCancelMemberManagement()
{
    CloseCurrentStickForm();
}

void MainFormStressForm::OnCancelPostMeeting()
{
    CloseCurrentStickForm();
}

void MainFormStressForm::OnCancelPostReport()
{
    CloseCurrentStickForm();
}

void MainFormStressForm::OnCancelPostActivity()
{
    CloseCurrentStickForm();
}

void MainFormStressForm::OnClosePrepostActivityForm()
{
    qCDebug(lcMainWindow) << "MainFormStressForm::OnClosePrepostActivityForm";
    CloseCurrentStickForm();
}

void MainFormStressForm::OnBeginPrepostedReport(VLReport report, VLFavoGroup group)
{
    qCDebug(lcMainWindow) << "MainFormStressForm::OnBeginPrepostedReport";
    CloseCurrentStickForm();
    voice_report_form_->SetShowingBullets(report.allowBullet);
    OpenPage(voice_report_page_);
    emit SignalForwarder::instance()->PrepostReportBegin(report, group);
}

void MainFormStressForm::OnCloseGroupEventForm()
{
    qCDebug(lcMainWindow) << "MainFormStressForm::OnCloseGroupEventForm";
    CloseCurrentStickForm();
}

void MainFormStressForm::OnSelectAtMember(QWidget* widget, int group_id, QVector<int> at_member_id_list,
                                          bool at_all)
{
    select_at_member_form_->ShowSelectAtMemberWidget(widget, group_id, at_member_id_list, at_all);
    OpenPage(select_at_member_page_);
}

void MainFormStressForm::OnSelectAtMemberFinished()
{
    CloseCurrentStickForm();
}

AtMemberInfoListTaker* MainFormStressForm::MentionTakerFor(QWidget* call_widget) const
{
    for (const auto& taker : mention_takers_) {
        if (page_stack_.contains(taker.first))
            return taker.second;
    }
    if (!call_widget)
        return nullptr;
    for (const char* class_name : kMentionCallerClasses) {
        if (call_widget->inherits(class_name))
            return dynamic_cast<AtMemberInfoListTaker*>(call_widget);
    }
    return nullptr;
}

void MainFormStressForm::OnConfirmSelectAtMemberIdList(QWidget* call_widget, QList<VLAtMemberInfo> members,
                                                       QList<int> at_member_id_list, bool at_all)
{
    if (AtMemberInfoListTaker* taker = MentionTakerFor(call_widget))
        taker->SetAtMemberInfoList(members, at_member_id_list, at_all);
    // The picker closes whether or not anybody took the answer.
    CloseCurrentStickForm();
}

void MainFormStressForm::OnQuitEvent()
{
    // The page goes with its view and profile.
    delete web_view_;
    web_view_ = nullptr;
    // The report view's page and profile go with it.
    delete report_page_;
    report_page_ = nullptr;
    report_view_form_ = nullptr;
}
