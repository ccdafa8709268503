/*
 * Builds one row of the comment list and keeps its fixed height equal to what it holds. The
 * constructor lays out the portrait beside a column of comment text, quoted comment, action row
 * and, on other people's comments, a reply box that starts hidden. The quoted text arrives later
 * over the network, so its arrival, a new width, a show and the reply toggle all end in
 * AdjustHeight, which sizes the row and signals the list. A finished deletion or posted reply
 * changes nothing here; the row only passes it on as a signal.
 */
#include "activities/ActivityCommentItemWidget.h"

#include "activities/ActivityAddresses.h"
#include "activities/ActivityTextLabel.h"
#include "activities/CommentInputWidget.h"
#include "common/AliveGuard.h"
#include "common/DisplayTime.h"
#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "common/constants/ResourcePaths.h"
#include "common/constants/UiTexts.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/PaintedLooks.h"
#include "widgets/image/ImageLoader.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Used both in the row's layout and in AdjustHeight's sum; the two must agree or the row is cut
// off or gets a gap.
constexpr int kRowMargin = 16;
constexpr int kReplyBoxHeight = 115;

const QColor kRowColour(0xFA, 0xFA, 0xFA);
const QColor kTextColour(0x15, 0x15, 0x15);
const QColor kDateColour(0x66, 0x66, 0x66);

}  // namespace

ActivityCommentItemWidget::ActivityCommentItemWidget(VLActivity activity, const VLComment& comment,
                                                     bool is_mine, QWidget* parent)
    : QWidget(parent), activity_(std::move(activity)), comment_(comment), is_mine_(is_mine)
{
    // Carries no sheet of its own: it paints its background, its texts take
    // fonts and palettes, its actions and boxes the panel's sheet.
    setObjectName(QStringLiteral("ActivityCommentItemWidget"));

    // A target of 0 means the comment answers no other. The handler writes to target_label_
    // unchecked, which holds because the same test further down creates that label before the
    // event loop can deliver the answer.
    if (comment_.target != 0) {
        ConnectOwnedReply(NetworkManager::instance()->GetCommentInfo(comment_.target), this,
                          &ActivityCommentItemWidget::OnGetTargetCommentFinished);
    }

    portrait_label_ = new QLabel(this);
    portrait_label_->setObjectName(QStringLiteral("portrait_label_"));
    portrait_label_->setFixedSize(40, 40);
    portrait_label_->setScaledContents(true);
    // Stays in place when the author has no portrait, and until a requested one has been loaded.
    portrait_label_->setPixmap(QPixmap(kImgUserDefaultAvatar));
    if (!comment_.author.portrait_qc.isEmpty()) {
        ImageLoader::instance()->LoadImage(portrait_label_,
                                           activity_address::Secure(comment_.author.portrait_qc), true);
    }

    right_column_ = new QWidget(this);
    auto* column = new QVBoxLayout(right_column_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    text_label_ = new ActivityTextLabel(right_column_);
    text_label_->setObjectName(QStringLiteral("activity_text_label_"));
    text_label_->SetLook(16, kTextColour);
    text_label_->setHtml(NamedCommentHtml(comment_.author.nickname, comment_.comment));
    column->addWidget(text_label_, 0, Qt::AlignTop);

    if (comment_.target != 0) {
        // Framed by the panel's sheet.
        target_label_ = new ActivityTextLabel(right_column_);
        target_label_->setObjectName(QStringLiteral("target_comment_label_"));
        // This gap and the one before the action row are the two 8s AdjustHeight adds; change them
        // together.
        column->addSpacing(8);
        column->addWidget(target_label_, 0, Qt::AlignTop);
    }

    BuildActionRow();
    column->addSpacing(8);
    column->addWidget(action_row_, 0, Qt::AlignTop);
    // On the user's own comments reply_box_ stays null, so code that serves both kinds of row has
    // to test it.
    if (!is_mine_) {
        BuildReplyBox();
        column->addWidget(reply_box_, 0, Qt::AlignTop);
    }

    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, kRowMargin, 0, kRowMargin);
    layout->addWidget(portrait_label_, 0, Qt::AlignTop);
    layout->addSpacing(4);
    layout->addWidget(right_column_);
}

ActivityCommentItemWidget::~ActivityCommentItemWidget() = default;

void ActivityCommentItemWidget::BuildActionRow()
{
    action_row_ = new QWidget(right_column_);
    action_row_->setFixedHeight(20);

    date_label_ = new QLabel(DisplayTimeText(comment_.timestamp), action_row_);
    date_label_->setObjectName(QStringLiteral("date_label_"));
    date_label_->setFixedHeight(19);
    SetTextLook(date_label_, 14, kDateColour);

    auto* layout = new QHBoxLayout(action_row_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(4);
    layout->addWidget(date_label_);
    layout->addStretch();

    if (is_mine_) {
        delete_button_ = new QPushButton(QStringLiteral("删除"), action_row_);
        delete_button_->setObjectName(QStringLiteral("delete_button_"));
        delete_button_->setFixedSize(30, 20);
        delete_button_->setCursor(Qt::PointingHandCursor);
        // Hidden explicitly, or it would appear together with the row instead of waiting for the
        // pointer to enter.
        delete_button_->hide();
        connect(delete_button_, &QPushButton::clicked, this,
                &ActivityCommentItemWidget::OnDeleteCommentButtonClicked);
        layout->addWidget(delete_button_);
        // Leaves reply_toggle_ null, in step with the constructor, which builds no reply box for
        // such a row either.
        return;
    }
    reply_toggle_ = new QCheckBox(kTextReply, action_row_);
    reply_toggle_->setObjectName(QStringLiteral("reply_toggle_"));
    reply_toggle_->setFixedHeight(20);
    reply_toggle_->setCursor(Qt::PointingHandCursor);
    reply_toggle_->hide();
    // clicked, unlike toggled, does not fire on setChecked, so checking the box from code would
    // not open the reply box.
    connect(reply_toggle_, &QCheckBox::clicked, this,
            &ActivityCommentItemWidget::OnReplyCommentButtonClicked);
    layout->addWidget(reply_toggle_);
}

void ActivityCommentItemWidget::BuildReplyBox()
{
    reply_box_ =
        new CommentInputWidget(activity_.id, comment_.id, QStringLiteral("回复：") + comment_.author.alias,
                               kTextReply, right_column_);
    reply_box_->setObjectName(QStringLiteral("reply_box_"));
    reply_box_->setFixedHeight(kReplyBoxHeight);
    // Under the date, as far in as the date.
    reply_box_->layout()->setContentsMargins(4, 8, 0, 0);
    // The explicit hide is what AdjustHeight tests to leave the box out of the sum.
    reply_box_->hide();
    connect(reply_box_, &CommentInputWidget::MentionButtonClicked, this,
            &ActivityCommentItemWidget::OnSelectAtMemberButtonClicked);
    // Signal to signal: the row announces the posted reply without handling it.
    connect(reply_box_, &CommentInputWidget::CommentPosted, this,
            &ActivityCommentItemWidget::PostCommentSucceed);
}

QTextEdit* ActivityCommentItemWidget::reply_editor() const
{
    return reply_box_ ? reply_box_->editor() : nullptr;
}

// Sums the column from top to bottom by the same gaps the constructor laid out. With a text of 20
// and a quoted document of 18, the quoted label gets 18 + 22 = 40, the column 20 + 8 + 40 + 8 + 20
// = 96 and the row 96 + 32 = 128. An open reply box adds its 115, which makes 243.
void ActivityCommentItemWidget::AdjustHeight(int)
{
    const int h1 = text_label_->DocumentHeight();
    text_label_->setFixedHeight(h1);
    qCDebug(lcActivities) << "ActivityCommentItemWidget::AdjustHeight" << text_label_ << h1;
    int total = h1 + 8;
    if (target_label_) {
        const int h2 = target_label_->DocumentHeight() + 22;
        target_label_->setFixedHeight(h2);
        total += h2 + 8;
    }
    total += action_row_->height();
    // isHidden rather than isVisible: while the row itself is not on screen isVisible is false for
    // an open box too, and its height would be lost.
    if (reply_box_ && !reply_box_->isHidden())
        total += reply_box_->height();
    right_column_->setFixedHeight(total);
    setFixedHeight(total + 2 * kRowMargin);
    // Sent last, so a listener reads the new height from the row; it is also sent when the height
    // came out the same.
    emit UpdateCommentListWidgetHeight(this);
}

// A row has either the delete button or the reply toggle, hence a null test for each.
void ActivityCommentItemWidget::SetHoverActionVisible(bool visible)
{
    if (delete_button_)
        delete_button_->setVisible(visible);
    // An open reply box keeps its toggle in sight.
    if (reply_toggle_ && !reply_toggle_->isChecked())
        reply_toggle_->setVisible(visible);
}

void ActivityCommentItemWidget::enterEvent(QEvent* event)
{
    SetHoverActionVisible(true);
    QWidget::enterEvent(event);
}

void ActivityCommentItemWidget::leaveEvent(QEvent* event)
{
    SetHoverActionVisible(false);
    QWidget::leaveEvent(event);
}

void ActivityCommentItemWidget::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), kRowColour);
}

void ActivityCommentItemWidget::resizeEvent(QResizeEvent* event)
{
    // AdjustHeight sets the row's height and so causes another resize event. The width test below
    // ends that round, since only the height differs then.
    QWidget::resizeEvent(event);
    // The texts wrap anew at another width.
    if (event->oldSize().width() != width())
        AdjustHeight(width());
}

void ActivityCommentItemWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The constructor gives the texts no height, so the row gets its first exact one here at the
    // latest.
    AdjustHeight(width());
}

void ActivityCommentItemWidget::OnReplyCommentButtonClicked()
{
    // The click has already flipped the box, so isChecked tells the state to bring about, not the
    // one being left.
    if (reply_toggle_->isChecked()) {
        reply_toggle_->setText(kTextCancelReply);
        reply_toggle_->show();
        reply_box_->show();
        reply_box_->editor()->setFocus(Qt::OtherFocusReason);
    } else {
        reply_toggle_->setText(kTextReply);
        reply_box_->hide();
    }
    AdjustHeight(width());
}

void ActivityCommentItemWidget::OnSelectAtMemberButtonClicked()
{
    // Needs a reply box; the only connection to this slot is made in BuildReplyBox. The row passes
    // itself along with the mentions the unsent reply already holds.
    const VLComment& reply = reply_box_->pending_comment();
    emit SignalForwarder::instance()->SelectAtMember(this, activity_.group, reply.at_list, reply.at_all);
}

void ActivityCommentItemWidget::SetAtMemberInfoList(QList<VLAtMemberInfo> at_member_info_list,
                                                    QList<int> at_member_id_list, bool at_all)
{
    if (reply_box_)
        reply_box_->SetAtMemberInfoList(at_member_info_list, at_member_id_list, at_all);
}

void ActivityCommentItemWidget::OnDeleteCommentButtonClicked()
{
    // A page that comes in meanwhile replaces the row.
    if (!MessageBoxForm::Ask(QStringLiteral("确定删除？"), {this}))
        return;
    // The row stays as it is until the server has answered.
    ConnectOwnedReply(NetworkManager::instance()->DeleteComment(comment_.id), this,
                      &ActivityCommentItemWidget::OnDeleteCommentRequestFinished);
}

void ActivityCommentItemWidget::OnDeleteCommentRequestFinished()
{
    // sender() is the reply only while its signal is being delivered, so this slot cannot be
    // called directly.
    const ReplyRelease reply = TakeReply(sender());
    // After a failed deletion no signal goes out and the row stays.
    if (reply->error() == QNetworkReply::NoError)
        emit DeleteCommentSucceed(comment_.id);
}

void ActivityCommentItemWidget::OnGetTargetCommentFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    // A failed request leaves the quoted label empty but still in the column and in the height.
    if (reply->error() != QNetworkReply::NoError)
        return;
    const VLComment target(QJsonDocument::fromJson(reply->readAll()).object());
    // Named as the shown comment names the one it answers.
    target_label_->setHtml(NamedCommentHtml(QStringLiteral("@") + comment_.target_alias, target.comment));
    // The label was measured without this text until now, so the row has to grow to fit it.
    AdjustHeight(width());
}
