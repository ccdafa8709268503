// What the user does on an activity card: unfold its text, open and close
// its comment panel, delete it.
#include "activities/ActivityCommentForm.h"
#include "activities/ActivityControlForm.h"
#include "activities/ActivityItemWidget.h"
#include "activities/ActivityTextLabel.h"
#include "common/AliveGuard.h"
#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/VLPopupMenu.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

// Switches the card between folded and unfolded text. The scroll signal goes out before
// UpdateActivityFormSize changes the height, so a directly connected receiver still finds the old
// layout. Both signals carry the activity id, which pairs the value stored on unfolding with the
// one loaded on folding.
void ActivityItemWidget::OnShowFullTextButtonClicked()
{
    qCDebug(lcActivities) << "OnShowFullTextButtonClicked";
    // Checked means folded.
    if (!full_text_button_->isChecked()) {
        full_text_button_->setText(QStringLiteral("收起"));
        emit SignalForwarder::instance()->StoreActivityFormScrollValue(activity_.id);
    } else {
        full_text_button_->setText(QStringLiteral("全文"));
        emit SignalForwarder::instance()->LoadActivityFormScrollValue(activity_.id);
    }
    UpdateActivityFormSize();
}

void ActivityItemWidget::OnCommentButtonClicked(bool is_checked)
{
    // Acts only when the button and comment_form_ disagree. A repeated signal with the same state
    // therefore neither builds a second panel nor closes one that is already gone.
    if (is_checked && !comment_form_)
        OpenCommentPanel();
    else if (!is_checked && comment_form_)
        CloseCommentPanel();
}

// Builds the panel, places it below the bar, puts the kept drafts back and then grows the card.
// CloseCommentPanel undoes each of these steps and saves the drafts again.
void ActivityItemWidget::OpenCommentPanel()
{
    qCDebug(lcActivities) << "ActivityItemWidget::OnCommentButtonClicked" << layout_->sizeHint();
    // Created without a parent; it gets one when its row is inserted into layout_.
    comment_form_ = new ActivityCommentForm(activity_);
    comment_form_layout_ = new QHBoxLayout;
    comment_form_layout_->setContentsMargins(144, 0, 64, 0);
    comment_form_layout_->addWidget(comment_form_, 0, Qt::AlignTop);
    // Under the bar, above the bar's spacing and the bottom rule.
    layout_->insertLayout(layout_->indexOf(control_form_) + 1, comment_form_layout_);

    // Connected before the drafts go in, so a resize signal sent while the text is being set
    // already reaches the card.
    connect(comment_form_, &ActivityCommentForm::ResizeCommentItem, this,
            &ActivityItemWidget::UpdateActivityFormSize);
    connect(comment_form_, &ActivityCommentForm::CloseComment, control_form_,
            &ActivityControlForm::OnCloseComment);
    connect(comment_form_, &ActivityCommentForm::UpdateCommentCount, this,
            &ActivityItemWidget::OnUpdateCommentCount);

    comment_form_->comment_box()->setPlainText(comment_draft_);
    // setPlainText leaves the cursor at the start; typing should go on after the draft.
    comment_form_->comment_box()->moveCursor(QTextCursor::End);
    comment_form_->SetReplyDrafts(reply_drafts_);

    // Room for the panel and the one extra gap its row adds. A 300 pixel card with a 120 pixel
    // panel and a spacing of 10 grows to 430; closing takes the same 130 off again.
    const int height = this->height() + comment_form_->height() + layout_->spacing();
    emit SignalForwarder::instance()->StoreActivityFormScrollValue(activity_.id);
    setFixedHeight(height);
}

void ActivityItemWidget::CloseCommentPanel()
{
    // The drafts live in the panel while it is open, so they are copied out before it goes.
    comment_draft_ = comment_form_->comment_box()->toPlainText();
    reply_drafts_ = comment_form_->GetReplyDrafts();
    // Worked out while the panel is still in the layout and has its full height.
    const int height = this->height() - comment_form_->height() - layout_->spacing();

    // The panel may be the one asking to close (its "收起评论"): it goes once
    // its handlers have returned.
    ActivityCommentForm* panel = comment_form_;
    // Cleared first, so a further "unchecked" signal finds no panel to close and the next
    // "checked" one builds a new panel.
    comment_form_ = nullptr;
    // Cuts only the connections that end in this card; the one from CloseComment to control_form_
    // stays.
    panel->disconnect(this);
    panel->hide();
    // removeItem detaches the row without deleting it, hence the explicit delete below.
    layout_->removeItem(comment_form_layout_);
    comment_form_layout_->removeWidget(panel);
    delete comment_form_layout_;
    comment_form_layout_ = nullptr;
    panel->deleteLater();

    emit SignalForwarder::instance()->LoadActivityFormScrollValue(activity_.id);
    setFixedHeight(height);
}

void ActivityItemWidget::OnUpdateCommentCount(int count)
{
    // The card's own record and the number on the bar are updated together, so a panel opened
    // later starts from the new count.
    activity_.comments = count;
    control_form_->UpdateCommentCount(count);
}

void ActivityItemWidget::OnDropDownButtonClicked()
{
    auto* action = new QAction(QStringLiteral("删除"));
    auto* menu = new VLPopupMenu({{action, 1}}, this, true);
    menu->setObjectName(QStringLiteral("activity_menu_"));
    // Each click builds a new menu, which frees itself once it is closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu closes before the question shows.
    connect(action, &QAction::triggered, menu, &QWidget::close);
    // Slots run in the order they were connected, so this connection has to stay after the one
    // that closes the menu.
    connect(action, &QAction::triggered, this, &ActivityItemWidget::OnDeleteActivityActionTriggered);
    const QPoint origin = drop_down_button_->mapToGlobal(QPoint(0, 0));
    // Centres the menu under the button: a menu 120 wide below a button 24 wide starts (120 - 24)
    // / 2 = 48 pixels left of the button's edge.
    menu->move(origin.x() - (menu->width() - drop_down_button_->width()) / 2,
               origin.y() + drop_down_button_->height() + 4);
    menu->show();
}

void ActivityItemWidget::OnDeleteActivityActionTriggered()
{
    // The feed may be reloaded while the question shows.
    if (!MessageBoxForm::Ask(QStringLiteral("确定删除？"), {this}))
        return;
    ConnectOwnedReply(NetworkManager::instance()->DeleteActivity(activity_.id), this,
                      &ActivityItemWidget::OnDeleteActivityRequestFinished);
}

void ActivityItemWidget::OnDeleteActivityRequestFinished()
{
    // sender() is set only while a signal is being delivered, so this slot must not be called
    // directly.
    const ReplyRelease reply = TakeReply(sender());
    // Only 204 counts as deleted. Without an HTTP answer the attribute is empty and reads as 0,
    // which ends in the failure message.
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 204) {
        // The card does not remove itself but leaves that to the receiver. No member is used after
        // the signal, as the card may be on its way out by then.
        emit DeletCurrentItem();
        return;
    }
    MessageBoxForm::ShowToast(QStringLiteral("删除失败，请重试"));
}
