/*
 * Shows a count of new activities in a bar and reports a click on its button. The owner drives it
 * through SetMessageCount, which both sets the text and decides whether the bar is visible, and
 * listens to Clicked.
 */
#include "circles/GroupMessageNoticeWidget.h"

#include "common/constants/AppConstants.h"
#include "widgets/StyledBackground.h"

#include <QHBoxLayout>

GroupMessageNoticeWidget::GroupMessageNoticeWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GroupMessageNoticeWidget"));
    setFixedHeight(48);
    // There is no selector, so the blue also reaches the label and the button, whose own sheets
    // set no background.
    setStyleSheet(QStringLiteral("background: #216AE9;"));

    notice_label_.setObjectName(QStringLiteral("notice_label_"));
    notice_label_.setFixedHeight(24);
    notice_label_.setStyleSheet(QStringLiteral("font-family: ") + kUiFontFamily +
                                QStringLiteral(";font-size: 16px;color: #FFFFFF;"));

    check_button_.setObjectName(QStringLiteral("check_button_"));
    check_button_.setFixedSize(80, 28);
    check_button_.setCursor(Qt::PointingHandCursor);
    check_button_.setText(QStringLiteral("点击查看"));
    check_button_.setStyleSheet(QStringLiteral("border:1px solid #FFFFFF;font-family: ") + kUiFontFamily +
                                QStringLiteral(";border-radius:8px;color: #FFFFFF;font-size: 14px;"
                                               "font-weight: bold;"));
    connect(&check_button_, &QPushButton::clicked, this,
            &GroupMessageNoticeWidget::OnMessageNoticeCheckButtonClicked);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretches at both ends keep the text and the button together in the middle at any width.
    layout->addStretch();
    layout->addWidget(&notice_label_);
    layout->addSpacing(48);
    layout->addWidget(&check_button_);
    layout->addStretch();
}

void GroupMessageNoticeWidget::SetMessageCount(int count)
{
    if (count == 0) {
        hide();
        return;
    }
    // A count of 3 reads "有3条新动态".
    notice_label_.setText(QStringLiteral("有") + QString::number(count) + QStringLiteral("条新动态"));
    show();
}

void GroupMessageNoticeWidget::OnMessageNoticeCheckButtonClicked()
{
    // The bar stays visible after the click until SetMessageCount(0) hides it.
    emit Clicked();
}

void GroupMessageNoticeWidget::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}
