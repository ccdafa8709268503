/*
 * Builds a small modal question and reports a positive answer through a signal. SetUpEventPopup
 * makes the window frameless, application-modal and self-deleting and supplies the framed layout;
 * the constructor then stacks title, message and button row in it. The window has no parent, so
 * nothing but its own closing deletes it, and a caller must not use its pointer or its buttons
 * after that.
 */
#include "DeleteConfirmWindow.h"

#include "EventCard.h"
#include "GroupEventStyles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DeleteConfirmWindow::DeleteConfirmWindow(const QString& message) : BackdropWindow(nullptr)
{
    setObjectName(QStringLiteral("delete_confirm_window_"));
    setFixedSize(230, 170);
    QVBoxLayout* background_layout = SetUpEventPopup(this, "GroupEventDeleteBackground", kImgEventDialog);
    auto* content = new QWidget();
    // The popup frame leaves 170 - 6 - 13 = 151 px of height. The title (40), message (70) and
    // button row (34) take 144 of the 150 set here.
    content->setFixedHeight(150);
    content->setAttribute(Qt::WA_StyledBackground);
    // The unscoped rule reaches the children too. The title and the confirm button set their own
    // background; the cancel button sets none and stays white.
    content->setStyleSheet(kEventTextStyle + QStringLiteral("*{background: #ffffff;}"));
    background_layout->addWidget(content);

    auto* content_layout = new QVBoxLayout(content);
    content_layout->setAlignment(Qt::AlignTop);
    content_layout->setContentsMargins(0, 0, 0, 0);
    content_layout->setSpacing(0);
    auto* title = new QLabel(QStringLiteral("提示"), content);
    title->setFixedHeight(40);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("background:#e8f1ff; font-size:12px;"));
    auto* message_label = new QLabel(message, content);
    message_label->setObjectName(QStringLiteral("delete_confirm_message_label_"));
    message_label->setFixedHeight(70);
    message_label->setAlignment(Qt::AlignCenter);
    content_layout->addWidget(title);
    content_layout->addWidget(message_label);

    auto* buttons = new QWidget(content);
    buttons->setFixedHeight(34);
    auto* buttons_layout = new QHBoxLayout(buttons);
    buttons_layout->setContentsMargins(20, 5, 20, 5);
    cancel_button_ = new QPushButton(QStringLiteral("取消"), buttons);
    cancel_button_->setObjectName(QStringLiteral("delete_cancel_button_"));
    cancel_button_->setFixedSize(52, 24);
    cancel_button_->setCursor(Qt::PointingHandCursor);
    cancel_button_->setStyleSheet(QStringLiteral("color:#999999; font-size:12px; border-radius:3px;"));
    confirm_button_ = new QPushButton(QStringLiteral("确定"), buttons);
    confirm_button_->setObjectName(QStringLiteral("delete_confirm_button_"));
    confirm_button_->setFixedSize(52, 24);
    confirm_button_->setCursor(Qt::PointingHandCursor);
    confirm_button_->setStyleSheet(
        QStringLiteral("color:#ffffff; font-size:12px; border-radius:3px; background:#216ae9;"));
    buttons_layout->addWidget(cancel_button_);
    buttons_layout->addWidget(confirm_button_);
    content_layout->addWidget(buttons);

    connect(cancel_button_, &QPushButton::clicked, this, &QWidget::close);
    // Slots connected directly to Confirmed run to their end before the window closes. The cancel
    // button closes without a signal.
    connect(confirm_button_, &QPushButton::clicked, this, [this]() {
        emit Confirmed();
        close();
    });
}
