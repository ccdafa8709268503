#pragma once

#include "model/VLFavo.h"
#include "model/VLMediaRecords.h"

#include <QStackedWidget>

class MeetingSettingForm;

// The meeting page of the overlay: the meeting setting form centred on the
// half-dark veil. The meeting itself runs in the platform's web page, opened
// from its activity card; this form only returns to its setting page when a
// meeting ends.
class VideoMeetingForm : public QStackedWidget {
    Q_OBJECT

public:
    explicit VideoMeetingForm(QWidget* parent = nullptr);

    void SetCurrentGroup(const VLFavoGroup& group);

    MeetingSettingForm* meeting_setting_form() const { return meeting_setting_form_; }
    QWidget* setting_page() const { return setting_page_; }

public slots:
    void OnMeetingBegin(VLMeeting meeting, VLFavoGroup group);
    void OnMeetingEnd();

private:
    MeetingSettingForm* meeting_setting_form_ = nullptr;
    QWidget* setting_page_ = nullptr;
};
