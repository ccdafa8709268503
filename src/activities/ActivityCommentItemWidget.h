#pragma once

#include "model/VLActivity.h"
#include "model/VLAtMemberInfo.h"
#include "model/VLComment.h"
#include "widgets/AtMemberInfoListTaker.h"

#include <QList>
#include <QWidget>

class ActivityTextLabel;
class CommentInputWidget;
class QCheckBox;
class QLabel;
class QPushButton;
class QTextEdit;

// One comment in the comment panel: the author's round portrait, the name
// and the text, the comment it answers, the date, and the delete action on
// the user's own comments or the reply action with its reply box on other
// people's. Keeps its height exact and tells the panel when it changed.
class ActivityCommentItemWidget : public QWidget, public AtMemberInfoListTaker {
    Q_OBJECT

public:
    ActivityCommentItemWidget(VLActivity activity, const VLComment& comment, bool is_mine,
                              QWidget* parent = nullptr);
    ~ActivityCommentItemWidget() override;

    // Recomputes the heights from the texts as laid out now; the width is
    // not used.
    void AdjustHeight(int width);

    const VLComment& comment() const { return comment_; }
    bool is_mine() const { return is_mine_; }
    // The reply editor, null on the user's own comments.
    QTextEdit* reply_editor() const;
    CommentInputWidget* reply_box() const { return reply_box_; }
    ActivityTextLabel* text_label() const { return text_label_; }
    ActivityTextLabel* target_label() const { return target_label_; }

signals:
    void UpdateCommentListWidgetHeight(ActivityCommentItemWidget* row);
    void DeleteCommentSucceed(int comment_id);
    void PostCommentSucceed();

public slots:
    void OnDeleteCommentButtonClicked();
    void OnReplyCommentButtonClicked();
    void OnSelectAtMemberButtonClicked();
    void OnDeleteCommentRequestFinished();
    void OnGetTargetCommentFinished();
    // The member picker's answer for the reply.
    void SetAtMemberInfoList(QList<VLAtMemberInfo> at_member_info_list, QList<int> at_member_id_list,
                             bool at_all) override;

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildActionRow();
    void BuildReplyBox();
    void SetHoverActionVisible(bool visible);

    VLActivity activity_;
    VLComment comment_;
    bool is_mine_ = false;
    QLabel* portrait_label_ = nullptr;
    QWidget* right_column_ = nullptr;
    ActivityTextLabel* text_label_ = nullptr;
    ActivityTextLabel* target_label_ = nullptr;
    QWidget* action_row_ = nullptr;
    QLabel* date_label_ = nullptr;
    QPushButton* delete_button_ = nullptr;
    QCheckBox* reply_toggle_ = nullptr;
    CommentInputWidget* reply_box_ = nullptr;
};
