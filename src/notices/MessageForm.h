#pragma once

#include "model/VLNoticeMessage.h"

#include <QVector>
#include <QWidget>

class ListForm;

// The notice list: a white pop-up panel 406 px wide that slides in from the
// right edge of the main window when the first page of the user's notices
// arrives, pages on through the store as the user scrolls, stores the
// notices that arrive from the chat channel and raises the unread count of
// the top bar. Qt closes it when the user clicks outside it; its close tells
// the main window (through the signal hub) whether the visit is over.
class MessageForm : public QWidget {
    Q_OBJECT

public:
    explicit MessageForm(QWidget* parent = nullptr);

    // Ends a visit to the notices: every row gone, paging from page 0 again.
    // A page asked for before the clear is dropped when it arrives, so it
    // cannot reopen the panel with rows of the visit that ended.
    void ClearMessageList();

public slots:
    void OnScrollBarValueChanged(int current_value);
    void OnLoadAllNoticeMessageSucceed(QVector<VLNoticeMessage> message_list);
    void OnNewMessageList(QVector<VLNoticeMessage> new_message_list);
    void OnStoreNewNoticeMessagesSucceed(int user_id, QVector<VLNoticeMessage> new_notices);
    void OnShowMessageDetail(VLNoticeMessage notice_message);
    void OnEarlierNoticesUnreadable();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    ListForm* message_list_form_ = nullptr;
    int form_width_ = 406;
    QVector<VLNoticeMessage> notice_message_vector_;
    bool is_loading_ = false;
    int loaded_page_count_ = 0;
    bool is_all_loaded_ = false;
    // Clears whose marker has not come back from the database thread yet;
    // pages that arrive meanwhile were asked for before the clear.
    int pending_clear_markers_ = 0;
    // The user was told that the store's file cannot be read.
    bool told_earlier_unreadable_ = false;
};
