/*
 * Carries one comment from typing to posting. Typed text and the picker's answer both decide
 * whether the send button is enabled; a click on it fills pending_ from the editor, checks it and
 * posts it with the box locked. A failed reply unlocks the box with text and mentions kept. A
 * successful one only emits CommentPosted, so the owner has to call Reset before the box can be
 * written in again.
 */
#include "activities/CommentInputWidget.h"

#include "common/constants/UiTexts.h"
#include "model/CommentText.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "widgets/MessageBoxForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

CommentInputWidget::CommentInputWidget(int activity_id, int target, const QString& placeholder,
                                       const QString& send_text, QWidget* parent)
    : QWidget(parent), activity_id_(activity_id), target_(target)
{
    editor_ = new QTextEdit(this);
    editor_->setObjectName(QStringLiteral("comment_text_edit_"));
    editor_->setFixedHeight(56);
    editor_->setPlaceholderText(placeholder);
    editor_->setAlignment(Qt::AlignLeft);
    editor_->setAcceptRichText(false);
    editor_->setAttribute(Qt::WA_MacShowFocusRect, false);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(editor_, &QTextEdit::textChanged, this, &CommentInputWidget::OnCommentTextChanged);

    action_row_ = new QWidget(this);
    action_row_->setFixedHeight(35);

    mention_button_ = new QPushButton(kTextAtMention, action_row_);
    mention_button_->setObjectName(QStringLiteral("mention_button_"));
    mention_button_->setFixedHeight(21);
    mention_button_->setCursor(Qt::PointingHandCursor);
    connect(mention_button_, &QPushButton::clicked, this, &CommentInputWidget::MentionButtonClicked);

    mention_count_label_ = new QLabel(action_row_);
    mention_count_label_->setObjectName(QStringLiteral("mention_count_label_"));
    mention_count_label_->setFixedHeight(21);
    mention_count_label_->setCursor(Qt::PointingHandCursor);
    mention_count_label_->setTextFormat(Qt::PlainText);
    mention_count_label_->hide();

    send_button_ = new QPushButton(send_text, action_row_);
    send_button_->setObjectName(QStringLiteral("send_button_"));
    send_button_->setFixedSize(64, 35);
    send_button_->setFocusPolicy(Qt::NoFocus);
    send_button_->setCursor(Qt::PointingHandCursor);
    // The box starts empty and textChanged comes only with a change, so the button's first state
    // is set here.
    send_button_->setEnabled(false);
    connect(send_button_, &QPushButton::clicked, this, &CommentInputWidget::OnConfirmCommentButtonClicked);

    auto* row_layout = new QHBoxLayout(action_row_);
    row_layout->setContentsMargins(0, 0, 0, 0);
    row_layout->setSpacing(0);
    row_layout->addStretch();
    row_layout->addWidget(mention_button_);
    row_layout->addWidget(mention_count_label_);
    row_layout->addSpacing(16);
    row_layout->addWidget(send_button_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(editor_);
    layout->addSpacing(16);
    layout->addWidget(action_row_);
}

void CommentInputWidget::SetAtMemberInfoList(const QList<VLAtMemberInfo>& members,
                                             const QList<int>& at_member_id_list, bool at_all)
{
    // Each answer replaces the one before it, so choosing members after everybody, or the reverse,
    // cannot leave both set.
    pending_.at_list.clear();
    pending_.at_all = false;
    mention_count_label_->hide();
    if (at_all) {
        pending_.at_all = true;
        mention_button_->setText(kTextAtAll);
    } else {
        // The ids are what the posted comment carries; the records only supply the name and the
        // number shown.
        pending_.at_list = at_member_id_list.toVector();
        // Ids without the members' records name nobody on the button.
        if (!pending_.at_list.isEmpty() && !members.isEmpty()) {
            mention_button_->setText(QStringLiteral("@ ") + members.first().alias);
            if (members.size() > 1) {
                // The number counts the member named on the button too: with three members the
                // button shows the first alias and the label reads 等3人.
                mention_count_label_->setText(QStringLiteral("等") + QString::number(members.size()) +
                                              QStringLiteral("人"));
                mention_count_label_->show();
            }
        } else {
            mention_button_->setText(kTextAtMention);
        }
    }
    // A mention alone is enough to send, and a new choice does not touch the editor's text, so the
    // button's state is refreshed by hand.
    OnCommentTextChanged();
}

void CommentInputWidget::Reset()
{
    pending_ = VLComment();
    mention_button_->setText(kTextAtMention);
    mention_count_label_->hide();
    editor_->clear();
    SetLocked(false);
    // Unlocking has just enabled the button whatever the text, so it is disabled last; the other
    // way round an empty box could be sent.
    send_button_->setEnabled(false);
}

void CommentInputWidget::OnCommentTextChanged()
{
    // Blanks count here; sending trims them.
    send_button_->setEnabled(!editor_->toPlainText().isEmpty() || pending_.at_all ||
                             !pending_.at_list.isEmpty());
}

void CommentInputWidget::OnConfirmCommentButtonClicked()
{
    // Filled in on every send, because Reset replaces pending_ with a default comment that knows
    // neither id.
    pending_.activity = activity_id_;
    pending_.target = target_;
    // A text of blanks enables the button but becomes empty here, so the check also needs to know
    // whether there is a mention.
    pending_.comment = editor_->toPlainText().trimmed();
    const CommentTextCheck check =
        CheckCommentText(pending_.comment, pending_.at_all || !pending_.at_list.isEmpty());
    if (check != CommentTextCheck::Ok) {
        MessageBoxForm::ShowToast(CommentTextRefusal(check));
        return;
    }
    // Locked before the request goes out, so a second click cannot post the comment twice and the
    // text stays as sent until the reply is in.
    SetLocked(true);
    ConnectOwnedReply(NetworkManager::instance()->PostComment(pending_), this,
                      &CommentInputWidget::OnPostCommentFinished);
}

void CommentInputWidget::OnPostCommentFinished()
{
    // sender() names the reply only while this runs as the slot of its finished(); a direct call
    // would have no reply to take.
    const ReplyRelease reply = TakeReply(sender());
    if (reply->error() != QNetworkReply::NoError) {
        SetLocked(false);
        MessageBoxForm::PostToast(QStringLiteral("发布失败，请检查网络后重试！"));
        return;
    }
    emit CommentPosted();
}

void CommentInputWidget::SetLocked(bool locked)
{
    editor_->setReadOnly(locked);
    send_button_->setEnabled(!locked);
    mention_button_->setEnabled(!locked);
}
