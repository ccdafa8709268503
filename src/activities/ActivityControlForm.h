#pragma once

#include "model/VLActivity.h"

#include <QWidget>

class QRadioButton;

// The like and comment bar under an activity card: the like button with the
// like count and the comment button with the comment count, at the bar's
// right end. Likes are sent from here; the comment button only asks the card
// to open or close its comment panel.
class ActivityControlForm : public QWidget {
    Q_OBJECT

public:
    // The buttons read their texts after RefreshButtons.
    explicit ActivityControlForm(const VLActivity& activity, QWidget* parent = nullptr);

    void RefreshButtons();
    void RefreshLikeButton();
    void RefreshCommentButton();

    QRadioButton* like_button() const { return like_button_; }
    QRadioButton* comment_button() const { return comment_button_; }
    const VLActivity& activity() const { return activity_; }

signals:
    // The comment button's new checked state: true opens the panel.
    void CommentButtonClicked(bool is_checked);

public slots:
    void OnCommentButtonClicked();
    void OnLikeButtonClicked();
    void OnLikeActivityRequestFinished();
    void OnCancelLikeActivityRequestFinished();
    // Clicks the comment button, which closes the panel.
    void OnCloseComment();
    void UpdateCommentCount(int count);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRadioButton* like_button_ = nullptr;
    QRadioButton* comment_button_ = nullptr;
    VLActivity activity_;
};
