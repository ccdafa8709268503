#pragma once

#include "model/VLFavo.h"
#include "model/VLMediaRecords.h"
#include "widgets/AtMemberInfoListTaker.h"
#include "widgets/InputLock.h"

#include <QLabel>
#include <QLineEdit>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

class ContentSettingWidget;
class PanelTitleBar;

// The set-up page of a video meeting: the organiser names the meeting,
// describes it, may mention members and starts it. "开始会议" posts a meeting
// activity to the current circle; once the server has it, the meeting
// begins through SignalForwarder::MeetingBegin and the form is empty again.
// The meeting itself is joined from its activity card.
class MeetingSettingForm : public QWidget, public AtMemberInfoListTaker {
    Q_OBJECT

public:
    explicit MeetingSettingForm(QWidget* parent = nullptr);

    void SetCurrentGroup(const VLFavoGroup& group);
    void SetAtMemberInfoList(QList<VLAtMemberInfo> infos, QList<int> ids, bool at_all) override;

    QLineEdit* name_edit() { return &name_edit_; }
    QPushButton* begin_button() { return &begin_button_; }
    QPushButton* close_button() const;
    QLabel* title_label() const;
    ContentSettingWidget* content_setting_widget() const { return content_setting_widget_; }
    const VLMeeting& meeting() const { return meeting_; }

signals:
    void CancelPostMeeting();

public slots:
    void OnMeetingNameTextChanged(const QString& text);
    void OnCancelPostButtonClicked();
    void OnSelectAtMemberButtonClicked();
    void OnBeginLiveButtonClicked();
    void OnPostActivityFinished();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildNameRow();
    void BuildDescriptionRow();
    void Empty();

    PanelTitleBar* title_bar_ = nullptr;
    QWidget name_row_;
    QLabel name_label_;
    QLineEdit name_edit_;
    QWidget description_row_;
    QLabel description_label_;
    ContentSettingWidget* content_setting_widget_ = nullptr;
    QPushButton begin_button_;
    VLFavoGroup current_group_;
    VLMeeting meeting_;
    // The post under way; its answer alone begins the meeting. What it sent
    // is locked until it ends, so no second post can start meanwhile.
    QPointer<QNetworkReply> post_reply_;
    InputLock input_lock_;
    int begun_meetings_ = 0;
};
