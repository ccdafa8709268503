/*
 * Shows a red bar saying that a post failed, and passes clicks on its retry and close buttons on
 * as RetryPost and CancelPost. It neither sends the post again nor hides itself, so both are left
 * to the receiver of the signals.
 */
#include "activities/PostActivityFailureWidget.h"

#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

PostActivityFailureWidget::PostActivityFailureWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PostActivityFailureWidget"));

    message_label_ = new QLabel(QStringLiteral("动态发送失败"), this);
    message_label_->setObjectName(QStringLiteral("message_label_"));
    message_label_->setStyleSheet(QStringLiteral("font-family: ") + kUiFontFamily +
                                  QStringLiteral(";font-size: 16px;color: #FFFFFF;background: transparent;"));

    retry_button_ = new QPushButton(QStringLiteral("重新发送"), this);
    retry_button_->setObjectName(QStringLiteral("retry_button_"));
    retry_button_->setFixedSize(80, 28);
    retry_button_->setCursor(Qt::PointingHandCursor);
    retry_button_->setStyleSheet(
        QStringLiteral("font-family: ") + kUiFontFamily +
        QStringLiteral(";font-size: 14px;font-weight: bold;color: #FFFFFF;border: 1px solid "
                       "#FFFFFF;border-radius: 8px;background: transparent;"));
    connect(retry_button_, &QPushButton::clicked, this, &PostActivityFailureWidget::OnRetryButtonClicked);

    close_button_ = new QPushButton(this);
    close_button_->setObjectName(QStringLiteral("close_button_"));
    close_button_->setFixedSize(24, 24);
    close_button_->setCursor(Qt::PointingHandCursor);
    close_button_->setIcon(QIcon(kImgCloseTips));
    close_button_->setIconSize(close_button_->size());
    close_button_->setStyleSheet(QStringLiteral("border: 0px;background: transparent;"));
    connect(close_button_, &QPushButton::clicked, this, &PostActivityFailureWidget::OnCloseButtonClicked);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(48, 0, 24, 0);
    buttons->addWidget(retry_button_);
    // Takes the spare width between the two fixed-size buttons, which keeps retry near the message
    // and close at the right end.
    buttons->addStretch(0);
    buttons->addWidget(close_button_);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addWidget(message_label_);
    // The empty stretch on the left and the buttons on the right both have factor 1, so they get
    // equal widths and the message stays centred. The buttons need at least 48 + 80 + 24 + 24 =
    // 176 pixels plus spacing; in a bar too narrow to match that on the left, the message moves
    // left.
    layout->addLayout(buttons, 1);
}

PostActivityFailureWidget::~PostActivityFailureWidget() = default;

void PostActivityFailureWidget::OnRetryButtonClicked()
{
    emit RetryPost();
}

void PostActivityFailureWidget::OnCloseButtonClicked()
{
    emit CancelPost();
}

void PostActivityFailureWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(QStringLiteral("#F3223C")));
    // Ended before the base handler runs, since only one painter may be active on a widget at a
    // time.
    painter.end();
    QWidget::paintEvent(event);
}
