#pragma once

#include "model/VLNoticeMessage.h"

#include <QPointer>
#include <QVector>
#include <QWidget>

class ActivityItemWidget;
class ContentExceptionWidget;
class ListForm;
class ListFormCustomWidget;
class QLabel;
class QNetworkReply;
class QPushButton;

// One notice in context, in the main window's content area right of the
// circle list: on the left, on light grey, the activity the chosen notice is
// about as a full card with its comments open under the circle's name; on
// the right a white column with the same notice rows as the notice list
// panel, in which choosing another notice shows its activity. The activity
// is found by asking for the user's role in the notice's circle and then for
// the activity; a deleted activity or a failed request shows a placeholder.
//
// Only the answers for the notice chosen last count: choosing another one
// drops the requests still under way for the earlier one.
class MessageDetailForm : public QWidget {
    Q_OBJECT

public:
    explicit MessageDetailForm(QWidget* parent = nullptr);
    ~MessageDetailForm() override;

    // Empties both lists and starts paging the column from page 0 again.
    void ResetUI();

    // The main window lines the column up with the notice list panel.
    ListForm* message_list_form_ = nullptr;

    ListForm* activity_list_form() const { return activity_list_form_; }
    // Null until an activity is shown, and after it was deleted.
    ActivityItemWidget* activity_item_widget() const { return activity_item_widget_; }
    ContentExceptionWidget* deleted_widget() const { return deleted_widget_; }
    ContentExceptionWidget* load_failed_widget() const { return load_failed_widget_; }
    const VLNoticeMessage& notice_message() const { return notice_message_; }
    int loaded_page_count() const { return loaded_page_count_; }

public slots:
    // Fills the column with the notices of the list panel and shows the
    // chosen one; the main window then shows the panel.
    void ShowMessageDetailForm(QVector<VLNoticeMessage> notice_message_vector,
                               VLNoticeMessage notice_message);
    void OnReloadContent();
    void OnScrollBarValueChanged(int current_value);
    void OnLoadAllNoticeMessageSucceed(QVector<VLNoticeMessage> message_list);
    void OnShowMessageDetail(VLNoticeMessage notice_message);
    void OnRefreshMessageDetail();
    void OnGetMyGroupRoleRequestFinished();
    void OnGetActivityInfoRequestFinished();
    void OnDeleteItemSucceed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildActivityPart();
    void BuildMessageColumn();
    void AddNoticeRow(const VLNoticeMessage& notice);
    // Sends the request of the chosen notice, dropping one still under way.
    void Await(QNetworkReply* reply, void (MessageDetailForm::*slot)());
    // Whether the reply that runs the calling slot is the awaited one.
    bool IsAwaited(QNetworkReply* reply);
    void ShowPlaceholder(ContentExceptionWidget* placeholder);
    void HidePlaceholders();
    void FitPlaceholder(ContentExceptionWidget* placeholder);
    ListFormCustomWidget* NewGroupHeader(const QString& group_name);
    void ClearActivity();

    QWidget* target_content_widget_ = nullptr;
    ListFormCustomWidget* group_header_widget_ = nullptr;
    QLabel* group_prefix_label_ = nullptr;
    QPushButton* group_name_button_ = nullptr;
    ListForm* activity_list_form_ = nullptr;
    ActivityItemWidget* activity_item_widget_ = nullptr;
    VLNoticeMessage notice_message_;
    ContentExceptionWidget* deleted_widget_ = nullptr;
    ContentExceptionWidget* load_failed_widget_ = nullptr;
    QWidget* message_list_widget_ = nullptr;
    int form_width_ = 406;
    QVector<VLNoticeMessage> notice_message_vector_;
    bool is_loading_ = false;
    int loaded_page_count_ = 0;
    bool is_all_loaded_ = false;
    int my_group_role_ = 3;
    // The role or activity request of the chosen notice still under way.
    QPointer<QNetworkReply> awaited_reply_;
};
