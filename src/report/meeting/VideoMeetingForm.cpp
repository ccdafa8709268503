/*
 * Puts the meeting setting form on one veiled page and listens to the two meeting signals of
 * SignalForwarder. A beginning meeting changes nothing here, and an ending one brings the setting
 * page back to the front. The group is handed straight on to the setting form; no copy is kept
 * here.
 */
#include "VideoMeetingForm.h"

#include "MeetingSettingForm.h"
#include "common/SignalForwarder.h"
#include "widgets/VeiledPage.h"

VideoMeetingForm::VideoMeetingForm(QWidget* parent) : QStackedWidget(parent)
{
    meeting_setting_form_ = new MeetingSettingForm;
    setting_page_ = NewVeiledPage(QStringLiteral("report_setting_container_"), meeting_setting_form_);
    addWidget(setting_page_);
    setCurrentWidget(setting_page_);
    SignalForwarder* hub = SignalForwarder::instance();
    connect(hub, &SignalForwarder::MeetingBegin, this, &VideoMeetingForm::OnMeetingBegin);
    connect(hub, &SignalForwarder::MeetingEnd, this, &VideoMeetingForm::OnMeetingEnd);
}

void VideoMeetingForm::SetCurrentGroup(const VLFavoGroup& group)
{
    meeting_setting_form_->SetCurrentGroup(group);
}

void VideoMeetingForm::OnMeetingBegin(VLMeeting, VLFavoGroup)
{
    // The meeting is held in its web page, not here.
}

void VideoMeetingForm::OnMeetingEnd()
{
    setCurrentWidget(setting_page_);
}
