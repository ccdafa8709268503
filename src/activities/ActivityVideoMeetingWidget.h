#pragma once

#include "activities/ActivityStatusCardWidget.h"
#include "model/VLActivity.h"

// The card of a video meeting: "会议", the meeting's name and whether it
// runs ("进行中") or has ended ("已结束"), as the server's join information
// says. A click opens the meeting page, once its address is known.
class ActivityVideoMeetingWidget : public ActivityStatusCardWidget {
    Q_OBJECT

public:
    ActivityVideoMeetingWidget(const VLActivity& activity, QWidget* parent = nullptr);
    ~ActivityVideoMeetingWidget() override;

    QString meeting_url() const { return meeting_url_; }

public slots:
    void OnMeetingViewPushButtonClicked();
    void OnGetMeetingJoinInfoRequestFinished();

private:
    void RequestJoinInfo();

    VLActivity activity_;
    QString meeting_url_;
    bool open_when_ready_ = false;
};
