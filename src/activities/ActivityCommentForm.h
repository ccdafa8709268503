#pragma once

#include "model/VLActivity.h"
#include "model/VLAtMemberInfo.h"
#include "model/VLComment.h"
#include "model/VLPage.h"
#include "widgets/AtMemberInfoListTaker.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QVector>
#include <QWidget>

class ActivityCommentItemWidget;
class CommentInputWidget;
class QCheckBox;
class QHBoxLayout;
class QNetworkReply;
class QPushButton;
class QTextEdit;
class QVBoxLayout;

// The comment panel an activity card opens under its bar, drawn as a speech
// bubble pointing at the comment button: the comment box, the comments of
// the activity ten to a page, and the page bar with "收起评论". It posts
// comments, reloads the page after every change, reports the total to the
// card and keeps its own height exact.
class ActivityCommentForm : public QWidget, public AtMemberInfoListTaker {
    Q_OBJECT

public:
    explicit ActivityCommentForm(const VLActivity& activity, QWidget* parent = nullptr);
    ~ActivityCommentForm() override;

    QTextEdit* comment_box() const;
    CommentInputWidget* input_area() const { return input_area_; }
    // Reply texts by comment id, from the rows shown now that have a reply box.
    QMap<int, QString> GetReplyDrafts() const;
    // Drafts for the rows built from now on.
    void SetReplyDrafts(const QMap<int, QString>& drafts);

    const QList<ActivityCommentItemWidget*>& comment_rows() const { return rows_; }
    const QList<QPushButton*>& page_buttons() const { return page_buttons_; }
    QPushButton* previous_page_button() const { return previous_page_button_; }
    QPushButton* next_page_button() const { return next_page_button_; }
    QCheckBox* close_check_box() const { return close_check_box_; }
    int current_page() const { return current_page_; }
    int page_count() const { return page_count_; }
    int total_comment_count() const { return total_count_; }

signals:
    void ResizeCommentItem();
    void CloseComment();
    void UpdateCommentCount(int count);

public slots:
    void OnSelectAtMemberButtonClicked();
    void OnPreviousPageButtonClicked();
    void OnNextPageButtonClicked();
    void OnCloseButtonClicked();
    void OnPageButtonClicked();
    void OnGetCommentListRequestFinished();
    // The member picker's answer for the comment box.
    void SetAtMemberInfoList(QList<VLAtMemberInfo> at_member_info_list, QList<int> at_member_id_list,
                             bool at_all) override;
    void OnPostCommentSucceed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildPageBar();
    void RequestPage(int page);
    void ClearCommentList();
    void AddCommentRow(const VLComment& comment);
    void BuildPageButtons();
    void UpdateListHeight();
    void UpdateHeight();
    void OnCommentDeleted();

    CommentInputWidget* input_area_ = nullptr;
    QWidget* comment_list_widget_ = nullptr;
    QVBoxLayout* comment_list_layout_ = nullptr;
    // Rows and the 1 px rules after them, in display order.
    QList<QWidget*> list_entries_;
    QList<ActivityCommentItemWidget*> rows_;
    QWidget* page_bar_ = nullptr;
    QHBoxLayout* page_bar_layout_ = nullptr;
    QPushButton* previous_page_button_ = nullptr;
    QList<QPushButton*> page_buttons_;
    QPushButton* next_page_button_ = nullptr;
    QCheckBox* close_check_box_ = nullptr;
    VLActivity activity_;
    QVector<VLComment> comments_;
    VLCommentPage comment_page_;
    int total_count_ = 0;
    int page_count_ = 0;
    int current_page_ = 1;
    // Only the latest page request fills the list; earlier answers are dropped.
    QPointer<QNetworkReply> page_reply_;
    QMap<int, QString> reply_drafts_;
};
