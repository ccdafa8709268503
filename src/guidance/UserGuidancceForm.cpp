/*
 * Keeps a first-in, first-out queue of tips and the per-user flags that decide whether a tip still
 * appears. Signals from the hub reach thin slots, each of which names one tip and passes it to
 * ShowTip() or HideTip(). ShowTip() checks the flag, appends the tip and displays the head of the
 * queue. HideTip() clears the flag, and CloseCurrentTipForm() then drops the head and brings up
 * the next tip or hides the overlay. The head of the queue is thus the page on screen, and every
 * change to the queue must keep it so.
 */
#include "guidance/UserGuidancceForm.h"

#include "common/GuidanceFlags.h"
#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "guidance/TipForms.h"
#include "session/CurrentUserInfo.h"

namespace {

// Asked for at each use and not stored, so the flags read and written are those of the user
// current at that moment.
int CurrentUserId()
{
    return GetCurrentUserInfo().id;
}

// metaObject() is virtual, so a base pointer still yields the derived name, for example
// "BackwardTipForm", which is the key of the tip's flag.
QString TipName(const TipForm* tip)
{
    return QString::fromLatin1(tip->metaObject()->className());
}

}  // namespace

UserGuidancceForm::UserGuidancceForm(QWidget* parent) : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("UserGuidancceForm"));
    // The size is read once, so the parent needs its final size before the overlay is made.
    if (parent)
        setFixedSize(parent->size());

    group_list_tip_form_ = new GroupListTipForm;
    org_management_tip_form_ = new OrgManagementTipForm;
    core_function_tip_form_ = new CoreFunctionTipForm;
    group_management_tip_form_ = new GroupManagementTipForm;
    backward_tip_form_ = new BackwardTipForm;
    download_template_tip_form_ = new DownloadTemplateTipForm;
    file_open_tip_form_ = new FileOpenTipForm;
    full_screen_tip_form_ = new FullScreenTipForm;
    switch_page_tip_form_ = new SwitchPageTipForm;
    drop_down_tip_form_ = new DropDownTipForm;
    create_group_tip_form_ = new CreateGroupTipForm;
    open_video_tip_form_ = new OpenVideoTipForm;
    // addWidget() makes the stack the parent of each tip, which then is deleted with it. The order
    // only sets page indexes, and pages are selected by pointer, never by index.
    for (TipForm* tip :
         {group_list_tip_form_, org_management_tip_form_, core_function_tip_form_, group_management_tip_form_,
          backward_tip_form_, download_template_tip_form_, file_open_tip_form_, full_screen_tip_form_,
          switch_page_tip_form_, drop_down_tip_form_, create_group_tip_form_, open_video_tip_form_})
        addWidget(tip);

    // Done before the connections, so that the flags exist when the first show signal arrives.
    InitCurrentUserUserInfo();

    // Each signal must go to the slot of the same tip: a crossed pair would show one tip and clear
    // the flag of another. The connections end with the overlay, so the destructor has nothing to
    // undo.
    SignalForwarder* hub = SignalForwarder::instance();
    connect(hub, &SignalForwarder::ShowGroupListTipForm, this, &UserGuidancceForm::OnShowGroupListTipForm);
    connect(hub, &SignalForwarder::HideGroupListTipForm, this, &UserGuidancceForm::OnHideGroupListTipForm);
    connect(hub, &SignalForwarder::ShowOrgManagementTipForm, this,
            &UserGuidancceForm::OnShowOrgManagementTipForm);
    connect(hub, &SignalForwarder::HideOrgManagementTipForm, this,
            &UserGuidancceForm::OnHideOrgManagementTipForm);
    connect(hub, &SignalForwarder::ShowCoreFunctionTipForm, this,
            &UserGuidancceForm::OnShowCoreFunctionTipForm);
    connect(hub, &SignalForwarder::HideCoreFunctionTipForm, this,
            &UserGuidancceForm::OnHideCoreFunctionTipForm);
    connect(hub, &SignalForwarder::ShowGroupManagementTipForm, this,
            &UserGuidancceForm::OnShowGroupManagementTipForm);
    connect(hub, &SignalForwarder::HideGroupManagementTipForm, this,
            &UserGuidancceForm::OnHideGroupManagementTipForm);
    connect(hub, &SignalForwarder::ShowBackwardTipForm, this, &UserGuidancceForm::OnShowBackwardTipForm);
    connect(hub, &SignalForwarder::HideBackwardTipForm, this, &UserGuidancceForm::OnHideBackwardTipForm);
    connect(hub, &SignalForwarder::ShowDownloadTemplateTipForm, this,
            &UserGuidancceForm::OnShowDownloadTemplateTipForm);
    connect(hub, &SignalForwarder::HideDownloadTemplateTipForm, this,
            &UserGuidancceForm::OnHideDownloadTemplateTipForm);
    connect(hub, &SignalForwarder::ShowFileOpenTipForm, this, &UserGuidancceForm::OnShowFileOpenTipForm);
    connect(hub, &SignalForwarder::HideFileOpenTipForm, this, &UserGuidancceForm::OnHideFileOpenTipForm);
    connect(hub, &SignalForwarder::ShowFullScreenTipForm, this, &UserGuidancceForm::OnShowFullScreenTipForm);
    connect(hub, &SignalForwarder::HideFullScreenTipForm, this, &UserGuidancceForm::OnHideFullScreenTipForm);
    connect(hub, &SignalForwarder::ShowSwitchPageTipForm, this, &UserGuidancceForm::OnShowSwitchPageTipForm);
    connect(hub, &SignalForwarder::HideSwitchPageTipForm, this, &UserGuidancceForm::OnHideSwitchPageTipForm);
    connect(hub, &SignalForwarder::ShowDropDownTipForm, this, &UserGuidancceForm::OnShowDropDownTipForm);
    connect(hub, &SignalForwarder::HideDropDownTipForm, this, &UserGuidancceForm::OnHideDropDownTipForm);
    connect(hub, &SignalForwarder::ShowCreateGroupTipForm, this,
            &UserGuidancceForm::OnShowCreateGroupTipForm);
    connect(hub, &SignalForwarder::HideCreateGroupTipForm, this,
            &UserGuidancceForm::OnHideCreateGroupTipForm);
    connect(hub, &SignalForwarder::ShowOpenVideoTipForm, this, &UserGuidancceForm::OnShowOpenVideoTipForm);
    connect(hub, &SignalForwarder::HideOpenVideoTipForm, this, &UserGuidancceForm::OnHideOpenVideoTipForm);
}

UserGuidancceForm::~UserGuidancceForm() = default;

void UserGuidancceForm::InitCurrentUserUserInfo()
{
    qCDebug(lcMainWindow) << "UserGuidancceForm::InitCurrentUserUserInfo";
    const int user_id = CurrentUserId();
    const QString user_group = guidance_flags::UserGroup(user_id);
    // The result only chooses the log line: true when the defaults were written just now, false
    // when the user already had flags.
    if (guidance_flags::WriteDefaultsIfMissing(user_id))
        qCDebug(lcMainWindow).noquote() << "init user info finished!" << user_group;
    else
        qCDebug(lcMainWindow).noquote() << "user info exists " << user_group;
}

void UserGuidancceForm::ShowTip(TipForm* tip)
{
    const QString name = TipName(tip);
    qCDebug(lcMainWindow).noquote() << QStringLiteral("UserGuidancceForm::OnShow") + name;
    // Only 0 skips the tip; any other stored value lets it through. The flag is checked when a tip
    // is queued, not again when its turn comes.
    if (guidance_flags::Read(CurrentUserId(), name) == 0) {
        qCDebug(lcMainWindow) << "skip user guidance";
        return;
    }
    // A tip asked for twice waits twice; the one on screen stays.
    waiting_list_.append(tip);
    // Selects the head and not the tip just added: with A on screen, asking for B gives the queue
    // A, B and A stays. Choosing the page before show() keeps the overlay from opening on the page
    // left from last time.
    setCurrentWidget(waiting_list_.first());
    show();
}

// The tip given here only names the flag to clear, while CloseCurrentTipForm() removes the head of
// the queue whichever it is. The hide signal must therefore belong to the tip on screen, as it
// does when its know button is pressed.
void UserGuidancceForm::HideTip(TipForm* tip)
{
    const QString name = TipName(tip);
    qCDebug(lcMainWindow).noquote() << QStringLiteral("UserGuidancceForm::OnHide") + name;
    // Stored before the queue moves on, so the tip is already marked as read when the next one
    // appears.
    guidance_flags::Dismiss(CurrentUserId(), name);
    CloseCurrentTipForm();
}

void UserGuidancceForm::CloseCurrentTipForm()
{
    // A close with nothing queued changes nothing; removeFirst() must not be called on an empty
    // list.
    if (waiting_list_.isEmpty())
        return;
    // From A, B the queue becomes B and the stack switches pages, which lets A's picture go and
    // starts decoding B's. From B alone it becomes empty, and hiding the overlay also hides B, so
    // its picture goes too.
    waiting_list_.removeFirst();
    if (waiting_list_.isEmpty())
        hide();
    else
        setCurrentWidget(waiting_list_.first());
}

// The slots from here on come in pairs, one for each of a tip's two hub signals, and differ only
// in the tip they pass on.
void UserGuidancceForm::OnShowGroupListTipForm()
{
    ShowTip(group_list_tip_form_);
}

// Runs inside the button's click handler: TipForm::OnKnowButtonClicked() emits the hub's signal,
// and this slot is called before that emit returns.
void UserGuidancceForm::OnHideGroupListTipForm()
{
    HideTip(group_list_tip_form_);
}

void UserGuidancceForm::OnShowOrgManagementTipForm()
{
    ShowTip(org_management_tip_form_);
}

void UserGuidancceForm::OnHideOrgManagementTipForm()
{
    HideTip(org_management_tip_form_);
}

void UserGuidancceForm::OnShowCoreFunctionTipForm()
{
    ShowTip(core_function_tip_form_);
}

void UserGuidancceForm::OnHideCoreFunctionTipForm()
{
    HideTip(core_function_tip_form_);
}

void UserGuidancceForm::OnShowGroupManagementTipForm()
{
    ShowTip(group_management_tip_form_);
}

void UserGuidancceForm::OnHideGroupManagementTipForm()
{
    HideTip(group_management_tip_form_);
}

void UserGuidancceForm::OnShowBackwardTipForm()
{
    ShowTip(backward_tip_form_);
}

void UserGuidancceForm::OnHideBackwardTipForm()
{
    HideTip(backward_tip_form_);
}

void UserGuidancceForm::OnShowDownloadTemplateTipForm()
{
    ShowTip(download_template_tip_form_);
}

void UserGuidancceForm::OnHideDownloadTemplateTipForm()
{
    HideTip(download_template_tip_form_);
}

// The flag's key is the class name "FileOpenTipForm", not the object name, which this tip shares
// with others.
void UserGuidancceForm::OnShowFileOpenTipForm()
{
    ShowTip(file_open_tip_form_);
}

void UserGuidancceForm::OnHideFileOpenTipForm()
{
    HideTip(file_open_tip_form_);
}

void UserGuidancceForm::OnShowFullScreenTipForm()
{
    ShowTip(full_screen_tip_form_);
}

void UserGuidancceForm::OnHideFullScreenTipForm()
{
    HideTip(full_screen_tip_form_);
}

void UserGuidancceForm::OnShowSwitchPageTipForm()
{
    ShowTip(switch_page_tip_form_);
}

void UserGuidancceForm::OnHideSwitchPageTipForm()
{
    HideTip(switch_page_tip_form_);
}

void UserGuidancceForm::OnShowDropDownTipForm()
{
    ShowTip(drop_down_tip_form_);
}

// The button lies on the picture here, but its click takes the same way through the hub.
void UserGuidancceForm::OnHideDropDownTipForm()
{
    HideTip(drop_down_tip_form_);
}

void UserGuidancceForm::OnShowCreateGroupTipForm()
{
    ShowTip(create_group_tip_form_);
}

void UserGuidancceForm::OnHideCreateGroupTipForm()
{
    HideTip(create_group_tip_form_);
}

// A further tip needs a pair like this, its two connections, a member, and a place in the list
// given to addWidget().
void UserGuidancceForm::OnShowOpenVideoTipForm()
{
    ShowTip(open_video_tip_form_);
}

void UserGuidancceForm::OnHideOpenVideoTipForm()
{
    HideTip(open_video_tip_form_);
}
