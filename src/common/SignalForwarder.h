/*
 * Declares the signals by which distant forms reach one another: a sender emits on the shared
 * instance, and receivers connect to it. Records travel by value, so a queued receiver works on
 * its own copy. The hub keeps no last value, so a receiver that connects after an emission has
 * missed it.
 */
#pragma once

#include "model/VLActivity.h"
#include "model/VLAtMemberInfo.h"
#include "model/VLFavo.h"
#include "model/VLGroupMessagePair.h"
#include "model/VLMediaRecords.h"
#include "model/VLNoticeMessage.h"
#include "model/VLOrgMember.h"
#include "model/VLOrganization.h"
#include "model/VLReport.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

class QWidget;

// The application-wide signal hub: forms that are neither parent nor child of
// one another talk through these signals only. No slots, no state. Two signals
// come from other threads (ReceiveGroupMessages, NewMessageList); their
// receivers get them queued.
class SignalForwarder : public QObject {
    Q_OBJECT

public:
    static SignalForwarder* instance();

signals:
    // Overloaded with the next signal, so a connection by pointer has to choose, as in
    // qOverload<QString>(&SignalForwarder::PlayVideo). BrowseImages needs the same.
    void PlayVideo(VLMultimedia video);
    void PlayVideo(QString local_file_path);
    void OpenVideoMeeting(QString url, VLActivity activity);
    void OpenVoiceReport(QString url, VLActivity activity);
    void OpenWebLink();
    void BrowseImages(int activity_id, QVector<VLImage> images, int initial_image_index);
    void BrowseImages(QStringList image_path_list, int initial_image_index);
    void Search(QString keyword, bool is_return_button_hidden);
    void CancelSearch();
    void QuitSearchActivityMode();
    void LogoutFinished();
    void QuitGroupSuccess(int favo_id);
    void MeetingBegin(VLMeeting meeting, VLFavoGroup group);
    void MeetingEnd();
    void ReportBegin(VLReport report, VLFavoGroup group);
    void ReportEnd();
    void ReportLiveRecorderEnd();
    void VoiceDiscussionBegin(VLReport report);
    void VoiceDiscussionEnd();
    void PrepostReportBegin(VLReport report, VLFavoGroup group);
    // The widget goes as a bare pointer, which keeps nothing alive: over a queued connection it
    // may be gone on arrival.
    void SelectAtMember(QWidget*, int, QVector<int> at_member_id_list, bool at_all);
    void ConfirmSelectAtMemberIdList(QWidget*, QList<VLAtMemberInfo>, QList<int>, bool);
    void AllFavoInfo(QVector<VLFavo>);
    void ShowGroupSearchResultListForm(QVector<VLFavo>, QString);
    // EmitHideRequests sends this whether or not the form is shown, so a receiver has to cope with
    // a form that is already hidden.
    void HideGroupSearchResultListForm();
    void SelectFavo(VLFavo);
    void ShowActivitySearchResults(QString);
    void SearchBarFocusStateChanged(bool, QString);
    void RefreshGroupContentDisplay();
    void RefreshUserFavoList();
    // Connect with a receiver or context object: a lambda without one runs in the emitting thread,
    // where widgets must not be touched.
    void ReceiveGroupMessages(QVector<VLGroupMessagePair>);
    void StoreActivityFormScrollValue(int activity_id);
    void LoadActivityFormScrollValue(int activity_id);
    void PostPreviewActivity(VLActivity activity);
    void QuitWebBrowserMode();
    void MessageButtonClicked();
    void ShowMyOrgListForm();
    void HideMyOrgListForm();
    void ShowCreateOrganizationForm();
    void HideCreateOrganizationForm();
    void SwitchCurrentOrganization(VLOrgMember member, VLOrganization organization);
    // Queued delivery needs QVector<VLNoticeMessage> known to Qt's meta-type system, which
    // RegisterMetaTypes sees to; Qt does not deliver an unknown type.
    void NewMessageList(QVector<VLNoticeMessage>);
    void IncreaseUnreadMessageCount(int count);
    void DecreaseUnreadMessageCount();
    void MessageFormStateChanged(bool is_visible);
    void SendMessageFormScrollValue(int);
    void ShowMessageDetailForm(QVector<VLNoticeMessage> notice_message_vector, VLNoticeMessage);
    void HideMessageDetailForm();
    // EmitHideRequests does not send this one; what has to follow the hiding needs its own
    // emission.
    void AfterHideMessageDetailForm();
    void RefreshMessageDetail();
    void ShowCreateGroupForm();
    void HideCreateGroupForm();
    void AfterHideCreateGroupForm();
    void ShowCheckOrgInfoForm(VLOrganization organization);
    void HideCheckOrgInfoForm();
    void UpdateOrgInfo(VLOrganization org);
    void ShowImportMemberForm(VLOrganization organization);
    void HideImportMemberForm();
    void ShowGroupShareForm();
    void HideGroupShareForm();
    void ShowOrgShareForm();
    void HideOrgShareForm();
    // From here on come Show and Hide pairs for the tip forms, in the order of
    // guidance_flags::kTipNames. The hub looks at no flag, so whether a tip is still due has to be
    // settled by the sender or the receiver.
    void ShowGroupListTipForm();
    void HideGroupListTipForm();
    void ShowOrgManagementTipForm();
    void HideOrgManagementTipForm();
    void ShowCoreFunctionTipForm();
    void HideCoreFunctionTipForm();
    void ShowGroupManagementTipForm();
    void HideGroupManagementTipForm();
    void ShowBackwardTipForm();
    void HideBackwardTipForm();
    void ShowDownloadTemplateTipForm();
    void HideDownloadTemplateTipForm();
    void ShowFileOpenTipForm();
    void HideFileOpenTipForm();
    void ShowFullScreenTipForm();
    void HideFullScreenTipForm();
    void ShowSwitchPageTipForm();
    void HideSwitchPageTipForm();
    void ShowDropDownTipForm();
    void HideDropDownTipForm();
    void ShowCreateGroupTipForm();
    void HideCreateGroupTipForm();
    void ShowOpenVideoTipForm();
    void HideOpenVideoTipForm();
    void ChangeCurrentGroup(int group_id);

private:
    // Private, so that instance() makes the only hub: signals of a second one would not reach
    // receivers connected to the first.
    SignalForwarder() = default;
};
