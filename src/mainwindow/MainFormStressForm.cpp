/*
 * Keeps a stack of feature pages over the main window and routes the hub's signals to them. A
 * request usually goes through EnsurePage, which builds the page once and gives it the circle or
 * organisation last announced, and then OpenPage, which puts it on top of page_stack_. Closing
 * pops that stack and shows the page beneath, or hides the overlay when none is left. The member
 * picker opens over its caller, so its answer is delivered by looking up which pages are still on
 * the stack. Report begin and end also switch the overlay between the whole window and the area
 * below the top bar.
 */
#include "mainwindow/MainFormStressForm.h"

#include "activities/PostActivityForm.h"
#include "activities/SelectAtMemberForm.h"
#include "circles/GroupShareForm.h"
#include "circles/MemberManagementForm.h"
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

// Toast text for a meeting requested in a circle whose organization is 0.
const QString kTextMeetingNeedsOrganization = QStringLiteral("当前不支持在非机构圈发布视频会议");

// Callers of the member picker that are not pages of their own: they take
// the answer when no open page does.
const char* const kMentionCallerClasses[] = {"ActivityCommentForm", "ActivityCommentItemWidget"};

}  // namespace

// The size is copied from the parent only once here and is fixed, so later changes of the window
// size reach the overlay only through FitToWindow.
MainFormStressForm::MainFormStressForm(QWidget* parent) : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("MainFormStressForm"));
    if (parent)
        setFixedSize(parent->size());
    // Current while nothing was opened yet: the stack would otherwise show
    // the first page built at once, before its opener has filled it.
    addWidget(new QWidget);
    ConnectSignalHub();
}

// Runs the quit clean-up while the members are still alive; the base class then destroys the
// remaining pages as child widgets. When aboutToQuit has already run it, the pointers are null and
// the second run does nothing.
MainFormStressForm::~MainFormStressForm()
{
    OnQuitEvent();
}

// Called once, from the constructor. A second call would connect most of these slots twice and so
// open or close pages twice per signal; only the report and meeting helpers drop their old
// connections first.
void MainFormStressForm::ConnectSignalHub()
{
    SignalForwarder* hub = SignalForwarder::instance();
    connect(hub, &SignalForwarder::ShowGroupShareForm, this, &MainFormStressForm::OnShowGroupShareForm);
    connect(hub, &SignalForwarder::HideGroupShareForm, this, &MainFormStressForm::OnHideGroupShareForm);
    ConnectMeetingSignals();
    connect(hub, &SignalForwarder::SelectAtMember, this, &MainFormStressForm::OnSelectAtMember);
    connect(hub, &SignalForwarder::ShowOrgShareForm, this, &MainFormStressForm::OnShowOrgShareForm);
    connect(hub, &SignalForwarder::HideOrgShareForm, this, &MainFormStressForm::OnHideOrgShareForm);
    connect(hub, &SignalForwarder::ShowMyOrgListForm, this, &MainFormStressForm::OnShowMyOrgListForm);
    connect(hub, &SignalForwarder::HideMyOrgListForm, this, &MainFormStressForm::OnHideMyOrgListForm);
    connect(hub, &SignalForwarder::ShowCreateOrganizationForm, this,
            &MainFormStressForm::ShowCreateOrganizationForm);
    connect(hub, &SignalForwarder::HideCreateOrganizationForm, this,
            &MainFormStressForm::HideCreateOrganizationForm);
    // PlayVideo and BrowseImages each have two overloads on both sides, so qOverload has to name
    // the argument list; a plain member pointer would be ambiguous.
    connect(hub, qOverload<VLMultimedia>(&SignalForwarder::PlayVideo), this,
            qOverload<VLMultimedia>(&MainFormStressForm::PlayVideo));
    connect(hub, qOverload<QString>(&SignalForwarder::PlayVideo), this,
            qOverload<QString>(&MainFormStressForm::PlayVideo));
    connect(hub, qOverload<int, QVector<VLImage>, int>(&SignalForwarder::BrowseImages), this,
            qOverload<int, QVector<VLImage>, int>(&MainFormStressForm::BrowseImages));
    connect(hub, qOverload<QStringList, int>(&SignalForwarder::BrowseImages), this,
            qOverload<QStringList, int>(&MainFormStressForm::BrowseImages));
    connect(hub, &SignalForwarder::OpenVoiceReport, this, &MainFormStressForm::OpenVoiceReport);
    ConnectReportSignals();
    connect(hub, &SignalForwarder::OpenVideoMeeting, this, &MainFormStressForm::OpenVideoMeeting);
    connect(hub, &SignalForwarder::PostPreviewActivity, this,
            &MainFormStressForm::OnPostImageActivitySucceed);
    connect(hub, &SignalForwarder::QuitWebBrowserMode, this, &MainFormStressForm::OnQuitWebBrowserMode);
    connect(hub, &SignalForwarder::ConfirmSelectAtMemberIdList, this,
            &MainFormStressForm::OnConfirmSelectAtMemberIdList);
    // aboutToQuit comes while the application object still exists, so the web view and the report
    // page are gone before the application itself is torn down.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &MainFormStressForm::OnQuitEvent);
}

// Qt calls slots in the order they were connected. Disconnecting and connecting again moves the
// overlay behind a report form that was built in the meantime, so the form handles begin and end
// before the overlay resizes or closes its page. Without the disconnect each slot would run twice
// per signal.
void MainFormStressForm::ConnectReportSignals()
{
    SignalForwarder* hub = SignalForwarder::instance();
    disconnect(hub, &SignalForwarder::ReportBegin, this, &MainFormStressForm::OnReportBegin);
    disconnect(hub, &SignalForwarder::PrepostReportBegin, this, &MainFormStressForm::OnReportBegin);
    disconnect(hub, &SignalForwarder::ReportEnd, this, &MainFormStressForm::OnReportEnd);
    connect(hub, &SignalForwarder::ReportBegin, this, &MainFormStressForm::OnReportBegin);
    // Both kinds of begin share one slot. It takes no arguments, and Qt drops the report and group
    // that PrepostReportBegin carries.
    connect(hub, &SignalForwarder::PrepostReportBegin, this, &MainFormStressForm::OnReportBegin);
    connect(hub, &SignalForwarder::ReportEnd, this, &MainFormStressForm::OnReportEnd);
}

// Same reordering as for the report signals: run once at start-up and again after the meeting form
// is built, so that the form hears begin and end before OnMeetingEnd closes its page.
void MainFormStressForm::ConnectMeetingSignals()
{
    SignalForwarder* hub = SignalForwarder::instance();
    disconnect(hub, &SignalForwarder::MeetingBegin, this, &MainFormStressForm::OnMeetingBegin);
    disconnect(hub, &SignalForwarder::MeetingEnd, this, &MainFormStressForm::OnMeetingEnd);
    connect(hub, &SignalForwarder::MeetingBegin, this, &MainFormStressForm::OnMeetingBegin);
    connect(hub, &SignalForwarder::MeetingEnd, this, &MainFormStressForm::OnMeetingEnd);
}

// The single place where pages are created. Later calls return the stored pointer, so a form keeps
// its contents between openings, and an opener that needs a fresh start has to reset it.
QWidget* MainFormStressForm::EnsurePage(Page page)
{
    // A reference into the array, so the assignment below also makes IsBuilt true, which
    // PassCurrentState checks before it touches the form.
    QWidget*& built = pages_[size_t(page)];
    if (!built) {
        built = BuildPage(page);
        // The stack becomes the parent and owner of the page, but the page is not made current;
        // that is left to OpenPage.
        addWidget(built);
        PassCurrentState(page);
    }
    return built;
}

// Each builder sets its form pointer and returns the widget to put in the stack. That widget is
// the form itself for the meeting, voice report, pre-post and group event pages, and a wrapper
// around the form for others such as the report view.
QWidget* MainFormStressForm::BuildPage(Page page)
{
    switch (page) {
        case Page::kGroupShare:
            return BuildGroupSharePage();
        case Page::kMemberManagement:
            return BuildMemberManagementPage();
        case Page::kMeeting:
            return BuildMeetingPage();
        case Page::kVoiceReport:
            return BuildVoiceReportPage();
        case Page::kActivity:
            return BuildActivityPage();
        case Page::kMemberPicker:
            return BuildMemberPickerPage();
        case Page::kPrepost:
            return BuildPrepostPage();
        case Page::kGroupEvent:
            return BuildGroupEventPage();
        case Page::kOrgShare:
            return BuildOrgSharePage();
        case Page::kMyOrgList:
            return BuildMyOrgListPage();
        case Page::kCreateOrganization:
            return BuildCreateOrganizationPage();
        case Page::kVideo:
            return BuildVideoPage();
        case Page::kImage:
            return BuildImagePage();
        case Page::kReportView:
            return BuildReportViewPage();
        case Page::kWeb:
            // The web page starts as an empty container with a layout; no form belongs to it at
            // this point.
            return NewTransparentPage();
    }
    // The switch has no default, so a compiler can warn about a Page value without a case.
    // Reaching this line is undefined behaviour, so a new page needs its case above.
    Q_UNREACHABLE();
}

// Serves both directions: EnsurePage calls it for a page just built, and the update slots call it
// when the circle or organisation changes. Pages that depend on neither fall through to the
// default and are left alone.
void MainFormStressForm::PassCurrentState(Page page)
{
    // The organisation is tracked apart from the circle, so this page is handled before the circle
    // check. The form pointer is used without a check here, so callers must have built the page
    // first.
    if (page == Page::kOrgShare) {
        if (current_organization_)
            org_share_form_->SetOrganization(*current_organization_);
        return;
    }
    // Nothing to pass before the circle page announced its first circle.
    if (!current_group_detail_ || !IsBuilt(page))
        return;
    // The share and member forms take the circle's full detail, while the others need only the
    // group entity. Both were stored by the same update, so they describe the same circle.
    switch (page) {
        case Page::kGroupShare:
            group_share_form_->SetFavoGroupDetail(*current_group_detail_);
            break;
        case Page::kMemberManagement:
            member_management_form_->SetFavoGroupDetail(*current_group_detail_);
            break;
        case Page::kMeeting:
            video_meeting_form_->SetCurrentGroup(current_group_);
            break;
        case Page::kPrepost:
            prepost_activity_form_->SetCurrentGroup(current_group_);
            break;
        case Page::kVoiceReport:
            voice_report_form_->SetCurrentGroup(current_group_);
            break;
        case Page::kGroupEvent:
            group_event_form_->SetCurrentGroup(current_group_);
            break;
        case Page::kActivity:
            post_activity_form_->SetFavoGroup(current_group_);
            break;
        case Page::kReportView:
            report_view_form_->SetCurrentGroup(current_group_);
            break;
        default:
            break;
    }
}

// The page has no parent until EnsurePage adds it to the stack. The style has no selector, so it
// also applies to child widgets that set no background of their own, and the zero margins let the
// content reach the edges.
QWidget* MainFormStressForm::NewTransparentPage()
{
    auto* page = new QWidget;
    page->setStyleSheet(QStringLiteral("background: transparent"));
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    return page;
}

QWidget* MainFormStressForm::BuildMeetingPage()
{
    video_meeting_form_ = new VideoMeetingForm;
    // Cancel is signalled by the setting form inside the meeting form, not by the meeting form
    // itself.
    connect(video_meeting_form_->meeting_setting_form(), &MeetingSettingForm::CancelPostMeeting, this,
            &MainFormStressForm::OnCancelPostMeeting);
    // Must follow the construction of the form above, since only then does reconnecting put the
    // overlay behind it.
    ConnectMeetingSignals();
    return video_meeting_form_;
}

QWidget* MainFormStressForm::BuildPrepostPage()
{
    prepost_activity_form_ = new PrepostActivityForm;
    connect(prepost_activity_form_, &PrepostActivityForm::ClosePrepostActivityForm, this,
            &MainFormStressForm::OnClosePrepostActivityForm);
    connect(prepost_activity_form_, &PrepostActivityForm::BeginPrepostedReport, this,
            &MainFormStressForm::OnBeginPrepostedReport);
    return prepost_activity_form_;
}

QWidget* MainFormStressForm::BuildGroupEventPage()
{
    // The group event form draws its own veil and card.
    group_event_form_ = new GroupEventForm();
    connect(group_event_form_, &GroupEventForm::CloseGroupEventForm, this,
            &MainFormStressForm::OnCloseGroupEventForm);
    return group_event_form_;
}

// pages_ holds the wrapper, not the form, so stack lookups and deletion must use the page;
// deleting it deletes the form as its child.
QWidget* MainFormStressForm::BuildReportViewPage()
{
    report_view_form_ = new ReportViewForm;
    QWidget* page = NewTransparentPage();
    page->layout()->addWidget(report_view_form_);
    return page;
}

QWidget* MainFormStressForm::BuildVoiceReportPage()
{
    // The form dims its own setting page; the hub's report begin and end
    // move the overlay below the top bar and back.
    voice_report_form_ = new VoiceReportForm;
    connect(voice_report_form_->report_setting_form(), &ReportSettingForm::CancelPostReport, this,
            &MainFormStressForm::OnCancelPostReport);
    ConnectReportSignals();
    return voice_report_form_;
}

QWidget* MainFormStressForm::BuildOrgSharePage()
{
    org_share_form_ = new OrganizationShareForm;
    return NewVeiledPage(QStringLiteral("org_share_widget_"), org_share_form_);
}

QWidget* MainFormStressForm::BuildMyOrgListPage()
{
    my_org_list_form_ = new MyOrgListForm;
    return NewVeiledPage(QStringLiteral("my_org_list_widget_"), my_org_list_form_);
}

QWidget* MainFormStressForm::BuildCreateOrganizationPage()
{
    create_organization_form_ = new CreateOrganizationForm;
    return NewVeiledPage(QStringLiteral("create_organization_widget_"), create_organization_form_);
}

// Opening a page that is already on the stack adds a second entry, and each entry needs its own
// close. Since null is refused, page_stack_ never receives a null pointer here, which
// MentionTakerFor relies on.
void MainFormStressForm::OpenPage(QWidget* page)
{
    if (!page)
        return;
    setCurrentWidget(page);
    page_stack_.append(page);
    show();
}

// Pops whichever page is on top, without checking that it belongs to the caller. With A, B open it
// leaves A current; with only A open it empties the stack and hides the overlay. On an empty stack
// it just hides.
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

// Cuts the stack at the page's first entry. With A, B, C open, closing B finds index 1, keeps one
// entry and shows A; closing A finds index 0 and hides the overlay.
void MainFormStressForm::ClosePageAndThoseOverIt(QWidget* page)
{
    const int index = page_stack_.indexOf(page);
    if (index < 0)
        return;
    page_stack_.resize(index);
    if (page_stack_.isEmpty())
        hide();
    else
        setCurrentWidget(page_stack_.last());
}

// For a 1200 by 800 window the overlay is 1200 by 800 at the origin in full mode, and 1200 by 710
// at y = 90 otherwise. The mode itself is not changed here, so a window resize keeps it.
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

// Counterpart of ShowBelowTopBar. The flag is set before fitting because FitToWindow reads it, and
// without a parent it is still remembered for the next fit.
void MainFormStressForm::ShowWholeWindow()
{
    full_window_ = true;
    if (parentWidget())
        FitToWindow(parentWidget()->size());
}

// Tests the member pointer rather than calling voice_report_form(), because that accessor would
// build the whole form just to stop a report that cannot exist.
void MainFormStressForm::StopLiveReport()
{
    emit SignalForwarder::instance()->ReportLiveRecorderEnd();
    // Only a report form that was built can hold a live report.
    if (voice_report_form_)
        voice_report_form_->report_control_form()->EndReportLive();
}

// Entries are searched in the order they were added, and the first whose page is open wins. The
// pointers are not owned, so a taker must stay valid for as long as its page can be open.
void MainFormStressForm::AddMentionTaker(QWidget* page, AtMemberInfoListTaker* taker)
{
    mention_takers_.append({page, taker});
}

void MainFormStressForm::OnCurrentGroupInfoUpdated(VLFavo favo, VLFavoGroupDetail favo_group_detail)
{
    // Both values are stored before the loop, since PassCurrentState reads them from the members.
    current_group_ = favo.entity;
    current_group_detail_ = favo_group_detail;
    // The circle goes to every form built so far that posts into it or
    // shows it; a form built later gets it then.
    for (Page page : {Page::kGroupShare, Page::kMemberManagement, Page::kMeeting, Page::kPrepost,
                      Page::kVoiceReport, Page::kGroupEvent, Page::kActivity, Page::kReportView}) {
        PassCurrentState(page);
    }
}

void MainFormStressForm::OnViewGroupMemberButtonClicked()
{
    OpenPage(EnsurePage(Page::kMemberManagement));
}

// The organisation check comes first, so a refused request neither builds nor opens anything.
void MainFormStressForm::OnPostMeetingPushButtonClicked()
{
    if (current_group_.organization == 0) {
        MessageBoxForm::ShowToast(kTextMeetingNeedsOrganization);
        return;
    }
    EnsurePage(Page::kMeeting);
    // The form is kept between openings and may have been left on another inner page, so it is put
    // back to its first one.
    video_meeting_form_->setCurrentIndex(0);
    OpenPage(video_meeting_form_);
}

void MainFormStressForm::OnPostReportPushButtonClicked()
{
    EnsurePage(Page::kVoiceReport);
    voice_report_form_->setCurrentIndex(0);
    OpenPage(voice_report_form_);
}

void MainFormStressForm::OnPostActivityPushButtonClicked()
{
    OpenPage(EnsurePage(Page::kActivity));
}

void MainFormStressForm::OnPrePostPushButtonClicked()
{
    qCDebug(lcMainWindow) << "OnPrePostPushButtonClicked";
    OpenPage(EnsurePage(Page::kPrepost));
}

// The events are loaded on each opening, not only on the first. EnsurePage has by then built the
// form and passed it the circle, if one is known.
void MainFormStressForm::OnGroupEventButtonClicked()
{
    qCDebug(lcMainWindow) << "OnGroupEventButtonClicked";
    OpenPage(EnsurePage(Page::kGroupEvent));
    group_event_form_->LoadGroupEvent();
}

void MainFormStressForm::OnShowMyOrgListForm()
{
    qCDebug(lcMainWindow) << "OnShowMyOrgListForm";
    OpenPage(EnsurePage(Page::kMyOrgList));
}

void MainFormStressForm::OnHideMyOrgListForm()
{
    qCDebug(lcMainWindow) << "MainFormStressForm::OnHideMyOrgListForm";
    CloseCurrentStickForm();
}

void MainFormStressForm::ShowCreateOrganizationForm()
{
    qCDebug(lcMainWindow) << "ShowCreateOrganizationForm";
    OpenPage(EnsurePage(Page::kCreateOrganization));
}

void MainFormStressForm::HideCreateOrganizationForm()
{
    qCDebug(lcMainWindow) << "MainFormStressForm::HideCreateOrganizationForm";
    CloseCurrentStickForm();
}

void MainFormStressForm::OnShowGroupShareForm()
{
    qCDebug(lcMainWindow) << "OnShowGroupShareForm";
    OpenPage(EnsurePage(Page::kGroupShare));
}

void MainFormStressForm::OnHideGroupShareForm()
{
    qCDebug(lcMainWindow) << "MainFormStressForm::OnHideGroupShareForm";
    CloseCurrentStickForm();
}

void MainFormStressForm::OnShowOrgShareForm()
{
    qCDebug(lcMainWindow) << "OnShowOrgShareForm";
    OpenPage(EnsurePage(Page::kOrgShare));
}

void MainFormStressForm::OnHideOrgShareForm()
{
    qCDebug(lcMainWindow) << "MainFormStressForm::OnHideOrgShareForm";
    CloseCurrentStickForm();
}

// The organisation is stored even when the share page does not exist yet; EnsurePage hands it over
// once the page is built.
void MainFormStressForm::OnOrganizationViewShown(VLOrganization organization)
{
    qCDebug(lcMainWindow).noquote() << "MainFormStressForm::OnOrganizationViewShown    organization name:"
                                    << organization.name;
    current_organization_ = organization;
    if (IsBuilt(Page::kOrgShare))
        PassCurrentState(Page::kOrgShare);
}

// Answers the begin by emitting the end, so OnMeetingEnd closes the top page and refreshes the
// circle's content without waiting for the meeting itself to finish.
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

// Full size is restored before the page closes, so a page beneath it, or the next one opened,
// covers the whole window again.
void MainFormStressForm::OnReportEnd()
{
    ShowWholeWindow();
    CloseCurrentStickForm();
    emit SignalForwarder::instance()->RefreshGroupContentDisplay();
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

void MainFormStressForm::OnClosePrepostActivityForm()
{
    qCDebug(lcMainWindow) << "MainFormStressForm::OnClosePrepostActivityForm";
    CloseCurrentStickForm();
}

// Replaces the pre-post page with the report page instead of stacking over it, so ending the
// report does not return to the pre-post list.
void MainFormStressForm::OnBeginPrepostedReport(VLReport report, VLFavoGroup group)
{
    qCDebug(lcMainWindow) << "MainFormStressForm::OnBeginPrepostedReport";
    CloseCurrentStickForm();
    // The report form must exist before PrepostReportBegin is emitted below, because a form built
    // afterwards would miss the signal. The same signal also brings the overlay below the top bar
    // through OnReportBegin.
    EnsurePage(Page::kVoiceReport);
    voice_report_form_->SetShowingBullets(report.allowBullet);
    OpenPage(voice_report_form_);
    emit SignalForwarder::instance()->PrepostReportBegin(report, group);
}

void MainFormStressForm::OnCloseGroupEventForm()
{
    qCDebug(lcMainWindow) << "MainFormStressForm::OnCloseGroupEventForm";
    CloseCurrentStickForm();
}

// The picker goes on top and the calling page stays beneath it on the stack, which is how
// MentionTakerFor later finds who asked. The page is ensured first because that sets the form
// pointer used next.
void MainFormStressForm::OnSelectAtMember(QWidget* widget, int group_id, QVector<int> at_member_id_list,
                                          bool at_all)
{
    QWidget* page = EnsurePage(Page::kMemberPicker);
    select_at_member_form_->ShowSelectAtMemberWidget(widget, group_id, at_member_id_list, at_all);
    OpenPage(page);
}

void MainFormStressForm::OnSelectAtMemberFinished()
{
    CloseCurrentStickForm();
}

// For the meeting, the voice report and the pre-post page the taker is a form nested inside the
// page's form; the activity composer takes the answer itself. The built check guards the form
// pointers, which are null until then.
AtMemberInfoListTaker* MainFormStressForm::OwnMentionTaker(Page page) const
{
    if (!IsBuilt(page))
        return nullptr;
    switch (page) {
        case Page::kMeeting:
            return video_meeting_form_->meeting_setting_form();
        case Page::kVoiceReport:
            return voice_report_form_->report_setting_form();
        case Page::kActivity:
            return post_activity_form_;
        case Page::kPrepost:
            return prepost_activity_form_->create_form();
        default:
            return nullptr;
    }
}

// Looks for the receiver in three steps: the overlay's own pages, the registered takers, then the
// calling widget itself. Any position on the stack counts, so with the activity page open over the
// meeting page the meeting setting gets the answer, because it is asked first.
AtMemberInfoListTaker* MainFormStressForm::MentionTakerFor(QWidget* call_widget) const
{
    // The overlay's own takers in their fixed order, whichever was built first.
    for (Page page : {Page::kMeeting, Page::kVoiceReport, Page::kActivity, Page::kPrepost}) {
        // An unbuilt page is null in pages_ and so is never found on the stack.
        if (page_stack_.contains(pages_[size_t(page)]))
            return OwnMentionTaker(page);
    }
    for (const auto& taker : mention_takers_) {
        if (page_stack_.contains(taker.first))
            return taker.second;
    }
    if (!call_widget)
        return nullptr;
    // inherits compares class names through the meta-object and also accepts subclasses, so these
    // widgets' headers are not needed. The dynamic_cast then crosses from QWidget to the taker
    // interface and gives null if the widget does not implement it.
    for (const char* class_name : kMentionCallerClasses) {
        if (call_widget->inherits(class_name))
            return dynamic_cast<AtMemberInfoListTaker*>(call_widget);
    }
    return nullptr;
}

// The taker is looked up and filled before the picker is popped, and the closing call removes the
// top page, which is expected to be the picker.
void MainFormStressForm::OnConfirmSelectAtMemberIdList(QWidget* call_widget, QList<VLAtMemberInfo> members,
                                                       QList<int> at_member_id_list, bool at_all)
{
    if (AtMemberInfoListTaker* taker = MentionTakerFor(call_widget))
        taker->SetAtMemberInfoList(members, at_member_id_list, at_all);
    // The picker closes whether or not anybody took the answer.
    CloseCurrentStickForm();
}

// Can run twice, on aboutToQuit and from the destructor. Each pointer is set to null after its
// delete, and deleting null does nothing.
void MainFormStressForm::OnQuitEvent()
{
    // The page goes with its view and profile.
    delete web_view_;
    web_view_ = nullptr;
    // The report view's page and profile go with it.
    QWidget*& report_page = pages_[size_t(Page::kReportView)];
    // Deleting the page also takes it out of the stacked widget and destroys the report form
    // inside it. Clearing the array entry and the form pointer makes IsBuilt false again, so a
    // later circle update skips this page.
    delete report_page;
    report_page = nullptr;
    report_view_form_ = nullptr;
}
