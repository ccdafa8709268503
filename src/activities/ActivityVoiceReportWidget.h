#pragma once

#include "activities/ActivityStatusCardWidget.h"
#include "model/VLActivity.h"

// The card of a voice report: "报告", the first page of the report document
// as its picture, the document's name and whether the report has not begun
// ("未开始"), runs ("直播中") or can be replayed ("可回放"). A click opens
// the report's page of the web application in the system browser.
class ActivityVoiceReportWidget : public ActivityStatusCardWidget {
    Q_OBJECT

public:
    ActivityVoiceReportWidget(const VLActivity& activity, QWidget* parent = nullptr);
    ~ActivityVoiceReportWidget() override;

    QLabel* cover_label() const { return cover_label_; }

public slots:
    void GetActivityReportInfo();
    void OnReportViewPushButtonClicked();

private:
    QLabel* cover_label_ = nullptr;
    VLActivity activity_;
};
