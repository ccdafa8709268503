#pragma once

#include "NoticeLookupFailures.h"
#include "model/VLNoticeMessage.h"
#include "widgets/list/ListFormItemWidget.h"

class QLabel;
class QPushButton;
class QWidget;

// One row of the notice lists: the sender's portrait with the unread mark,
// nickname, action and time, the comment text, the activity's words with
// their media tag, and the circle. Names, portraits, circles and activity
// lines come at once from the display caches and are refreshed by three
// requests that the row sends when it is built. A look-up that fails or
// answers what cannot be read changes nothing the row shows, and the user is
// told once for all rows. A click announces the notice and marks it read in
// the store, once.
class MessageItemWidget : public ListFormItemWidget {
    Q_OBJECT

public:
    MessageItemWidget(const VLNoticeMessage& notice_message, QWidget* parent = nullptr);

    bool IsSelected() const override { return true; }
    void SetSelected(bool) override {}
    bool IsDeselectable() override { return true; }
    bool IsMultiSelectable() override { return false; }

    // The text, elided at the right when wider than max_width in the label's font.
    static QString ElideText(const QLabel* label, const QString& text, int max_width);

signals:
    void ShowMessageDetail(VLNoticeMessage notice_message);

public slots:
    void OnGetUserInfoRequestFinished();
    void OnGetCommentInfoRequestFinished();
    void OnGetActivityInfoRequestFinished();
    void OnGetGroupDetailInfoRequestFinishied();
    void click();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildPortrait();
    void BuildHeader();
    void BuildContent();
    void SendRequests();

    QWidget* portrait_widget_ = nullptr;
    QLabel* portrait_label_ = nullptr;
    QPushButton* unread_button_ = nullptr;
    QWidget* content_widget_ = nullptr;
    QWidget* header_widget_ = nullptr;
    QLabel* nickname_label_ = nullptr;
    QLabel* action_label_ = nullptr;
    QLabel* time_label_ = nullptr;
    QLabel* message_text_label_ = nullptr;
    QLabel* activity_text_label_ = nullptr;
    QWidget* group_widget_ = nullptr;
    QLabel* group_prefix_label_ = nullptr;
    QPushButton* group_name_button_ = nullptr;
    QWidget* separator_widget_ = nullptr;
    VLNoticeMessage notice_message_;
    int nickname_max_width_ = 127;
    int text_max_width_ = 560;
    // The portrait address and nickname the row shows (unelided).
    QString shown_portrait_;
    QString shown_nickname_;
    notice_lookup::RowPresence presence_;
};
