#pragma once

#include "model/VLAtMemberInfo.h"
#include "model/VLComment.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QTextEdit;

// Where a comment is written: the comment box of the comment panel and the
// reply box of a comment row. A text box over a row with the @ button, the
// count of further mentioned members and the send button. It keeps the
// comment being written with its mentions, refuses empty and over-long
// comments, and sends the comment. The owner lays it out (margins, height)
// and asks the member picker when the @ button is clicked. Its looks come
// from the comment panel's sheet (CommentPanelSheet), by object name.
class CommentInputWidget : public QWidget {
    Q_OBJECT

public:
    // A comment on the activity, or with `target` a reply to that comment.
    CommentInputWidget(int activity_id, int target, const QString& placeholder, const QString& send_text,
                       QWidget* parent = nullptr);

    QTextEdit* editor() const { return editor_; }
    QWidget* action_row() const { return action_row_; }
    QPushButton* mention_button() const { return mention_button_; }
    QLabel* mention_count_label() const { return mention_count_label_; }
    QPushButton* send_button() const { return send_button_; }
    const VLComment& pending_comment() const { return pending_; }

    // The member picker's answer: everybody, or the chosen members.
    void SetAtMemberInfoList(const QList<VLAtMemberInfo>& members, const QList<int>& at_member_id_list,
                             bool at_all);
    // Back to an empty, editable box without mentions, after a posted comment.
    void Reset();

signals:
    void MentionButtonClicked();
    // The server took the comment; the box stays locked until Reset.
    void CommentPosted();

public slots:
    void OnCommentTextChanged();
    void OnConfirmCommentButtonClicked();
    void OnPostCommentFinished();

private:
    void SetLocked(bool locked);

    QTextEdit* editor_ = nullptr;
    QWidget* action_row_ = nullptr;
    QPushButton* mention_button_ = nullptr;
    QLabel* mention_count_label_ = nullptr;
    QPushButton* send_button_ = nullptr;
    int activity_id_ = 0;
    int target_ = 0;
    VLComment pending_;
};
