#include "activities/ActivityControlForm.h"

#include "common/constants/ResourcePaths.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "widgets/PaintedLooks.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>

namespace {

constexpr int kPictureSide = 40;
const QColor kCountColour(0x73, 0x8D, 0xBA);
const QColor kLikedColour(0x21, 0x6A, 0xE9);
const QColor kSeparatorColour(0xCC, 0xCC, 0xCC);
constexpr int kSeparatorWidth = 1;
constexpr int kSeparatorHeight = 16;

// A button of the bar: its 40 px picture at the left, then its text. The
// picture follows the button's state: unchecked, unchecked under the
// pointer, checked (an empty path keeps the unchecked one); so does the
// text's colour.
class BarButton : public QRadioButton {
public:
    BarButton(const QString& unchecked, const QString& hover, const QString& checked,
              const QColor& checked_colour, QWidget* parent)
        : QRadioButton(parent),
          unchecked_(SharedIcon(unchecked)),
          hover_(SharedIcon(hover)),
          checked_(checked.isEmpty() ? QIcon() : SharedIcon(checked)),
          checked_colour_(checked_colour)
    {
        setFixedHeight(kPictureSide);
        setMinimumWidth(kPictureSide);
        setMaximumWidth(100);
        setCursor(Qt::PointingHandCursor);
        setAutoExclusive(false);
        SetTextLook(this, 14, kCountColour);
        // Repainted as the pointer comes and goes.
        setAttribute(Qt::WA_Hover);
    }

protected:
    // The style would take the radio button's small indicator for the whole
    // button; the sheet's 40 px picture and the text after it both click.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QIcon& picture = isChecked() && !checked_.isNull() ? checked_
                               : underMouse()                    ? hover_
                                                                 : unchecked_;
        picture.paint(&painter, QRect(0, 0, kPictureSide, kPictureSide), Qt::AlignCenter);
        QPalette colours = palette();
        if (isChecked())
            colours.setColor(QPalette::WindowText, checked_colour_);
        style()->drawItemText(&painter, QRect(kPictureSide, 0, width() - kPictureSide, height()),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, colours, isEnabled(),
                              text(), QPalette::WindowText);
    }

private:
    QIcon unchecked_;
    QIcon hover_;
    QIcon checked_;
    QColor checked_colour_;
};

// "(count)", or the button's name while the count is 0; the button is as
// wide as its text and the 40 px picture.
void ShowCount(QRadioButton* button, int count, const QString& name)
{
    button->setText(count != 0 ? QStringLiteral("(") + QString::number(count) + QStringLiteral(")") : name);
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(button->text()) + kPictureSide);
}

int StatusOf(const ReplyRelease& reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

}  // namespace

ActivityControlForm::ActivityControlForm(const VLActivity& activity, QWidget* parent)
    : QWidget(parent), activity_(activity)
{
    setFixedHeight(40);

    // The like button's picture stays "like_hover" under the pointer only
    // while unchecked; the comment button's shows "comment_hover" whenever
    // the pointer is over it.
    like_button_ = new BarButton(kImgLike, kImgLikeHover, kImgLiked, kLikedColour, this);
    like_button_->setObjectName(QStringLiteral("like_button_"));
    connect(like_button_, &QRadioButton::clicked, this, &ActivityControlForm::OnLikeButtonClicked);

    comment_button_ = new BarButton(kImgComment, kImgCommentHover, QString(), kCountColour, this);
    comment_button_->setObjectName(QStringLiteral("comment_button_"));
    comment_button_->setFocusPolicy(Qt::NoFocus);
    connect(comment_button_, &QRadioButton::clicked, this, &ActivityControlForm::OnCommentButtonClicked);

    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(64, 0, 64, 0);
    layout->addStretch();
    layout->addWidget(like_button_, 0, Qt::AlignRight);
    // The 1 x 16 separator is painted in its place.
    layout->addSpacing(16 + kSeparatorWidth + 8);
    layout->addWidget(comment_button_, 0, Qt::AlignRight);
}

void ActivityControlForm::paintEvent(QPaintEvent*)
{
    // 8 px left of the comment button, in the middle of the bar.
    QPainter(this).fillRect(comment_button_->x() - 8 - kSeparatorWidth, (height() - kSeparatorHeight) / 2,
                            kSeparatorWidth, kSeparatorHeight, kSeparatorColour);
}

void ActivityControlForm::RefreshButtons()
{
    RefreshLikeButton();
    RefreshCommentButton();
}

void ActivityControlForm::RefreshLikeButton()
{
    like_button_->setChecked(activity_.liked != 0);
    ShowCount(like_button_, activity_.likes, QStringLiteral("赞"));
}

void ActivityControlForm::RefreshCommentButton()
{
    ShowCount(comment_button_, activity_.comments, QStringLiteral("评论"));
}

void ActivityControlForm::OnCommentButtonClicked()
{
    emit CommentButtonClicked(comment_button_->isChecked());
}

void ActivityControlForm::OnLikeButtonClicked()
{
    // One like request at a time.
    like_button_->setEnabled(false);
    NetworkManager* network = NetworkManager::instance();
    if (activity_.liked != 0) {
        ConnectOwnedReply(network->CancelLikeActivity(activity_.liked), this,
                          &ActivityControlForm::OnCancelLikeActivityRequestFinished);
    } else {
        ConnectOwnedReply(network->LikeActivity(activity_.id), this,
                          &ActivityControlForm::OnLikeActivityRequestFinished);
    }
}

void ActivityControlForm::OnLikeActivityRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    if (StatusOf(reply) == 201) {
        // Without the like's id the like could not be taken back.
        const int like_id =
            QJsonDocument::fromJson(reply->readAll()).object().value(QLatin1String("id")).toInt();
        if (like_id != 0) {
            ++activity_.likes;
            activity_.liked = like_id;
        }
    }
    // A refused like leaves the count and the look as they were.
    RefreshLikeButton();
    like_button_->setEnabled(true);
}

void ActivityControlForm::OnCancelLikeActivityRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    if (StatusOf(reply) == 204) {
        --activity_.likes;
        activity_.liked = 0;
    }
    RefreshLikeButton();
    like_button_->setEnabled(true);
}

void ActivityControlForm::OnCloseComment()
{
    comment_button_->click();
}

void ActivityControlForm::UpdateCommentCount(int count)
{
    activity_.comments = count;
    RefreshCommentButton();
}
