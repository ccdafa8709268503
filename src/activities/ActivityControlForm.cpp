#include "activities/ActivityControlForm.h"

#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRadioButton>

namespace {

QRadioButton* NewBarButton(QWidget* parent)
{
    auto* button = new QRadioButton(parent);
    button->setFixedHeight(40);
    button->setMinimumWidth(40);
    button->setMaximumWidth(100);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoExclusive(false);
    return button;
}

// "(count)", or the button's name while the count is 0; the button is as
// wide as its text and the 40 px picture.
void ShowCount(QRadioButton* button, int count, const QString& name)
{
    button->setText(count != 0 ? QStringLiteral("(") + QString::number(count) + QStringLiteral(")") : name);
    button->ensurePolished();
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(button->text()) + 40);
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

    like_button_ = NewBarButton(this);
    like_button_->setObjectName(QStringLiteral("like_button_"));
    QFont font(kUiFontFamily);
    font.setPixelSize(14);
    like_button_->setFont(font);
    like_button_->setStyleSheet(
        QStringLiteral(
            "QRadioButton{color:#738DBA;spacing:0px;}QRadioButton:checked{color:#216AE9;spacing:0px;}"
            "QRadioButton::indicator{width: 40px;height: 40px;}"
            "QRadioButton::indicator:unchecked{image:url(") +
        kImgLike + QStringLiteral(");}QRadioButton::indicator:unchecked:hover{image:url(") + kImgLikeHover +
        QStringLiteral(");}QRadioButton::indicator:checked{image:url(") + kImgLiked + QStringLiteral(");}"));
    connect(like_button_, &QRadioButton::clicked, this, &ActivityControlForm::OnLikeButtonClicked);

    comment_button_ = NewBarButton(this);
    comment_button_->setObjectName(QStringLiteral("comment_button_"));
    comment_button_->setFocusPolicy(Qt::NoFocus);
    comment_button_->setStyleSheet(
        QStringLiteral("QRadioButton{font-family:") + kUiFontFamily +
        QStringLiteral(";color:#738DBA;font-size:14px;spacing:0px;}"
                       "QRadioButton::indicator{width:40px;height:40px;}"
                       "QRadioButton::indicator:unchecked{image:url(") +
        kImgComment + QStringLiteral(");}QRadioButton::indicator:checked{image:url(") + kImgComment +
        QStringLiteral(");}QRadioButton::indicator:hover{image:url(") + kImgCommentHover +
        QStringLiteral(");}"));
    connect(comment_button_, &QRadioButton::clicked, this, &ActivityControlForm::OnCommentButtonClicked);

    auto* separator = new QWidget(this);
    separator->setFixedSize(1, 16);
    separator->setStyleSheet(QStringLiteral("background:#CCCCCC;"));

    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(64, 0, 64, 0);
    layout->addStretch();
    layout->addWidget(like_button_, 0, Qt::AlignRight);
    layout->addSpacing(16);
    layout->addWidget(separator, 0, Qt::AlignVCenter);
    layout->addSpacing(8);
    layout->addWidget(comment_button_, 0, Qt::AlignRight);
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
