/*
 * Builds one row of spacer, title and close button, with equal stretches on both sides of the
 * title; clicks are left to whoever takes close_button().
 */
#include "widgets/PanelTitleBar.h"

#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

PanelTitleBar::PanelTitleBar(const QString& title, QWidget* parent) : QWidget(parent)
{
    title_label_ = new QLabel(title, this);
    title_label_->setObjectName(QStringLiteral("title_label_"));
    title_label_->setAlignment(Qt::AlignCenter);
    title_label_->setStyleSheet(QStringLiteral("font-family: ") + kUiFontFamily +
                                QStringLiteral(";font-size: 22px;color: #333333;"));
    close_button_ = new QPushButton(this);
    close_button_->setObjectName(QStringLiteral("close_button_"));
    close_button_->setFixedSize(24, 24);
    close_button_->setCursor(Qt::PointingHandCursor);
    close_button_->setFocusPolicy(Qt::NoFocus);
    close_button_->setIcon(QIcon(kImgClose));
    close_button_->setIconSize(close_button_->size());
    close_button_->setStyleSheet(QStringLiteral("border: 0px;"));

    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // Matches the button on the far side: in a row 400 wide the title is centred between 24 and
    // 376, at 200. The width is read here, so the button's fixed size must be set before.
    layout_->addSpacing(close_button_->width());
    layout_->addStretch();
    layout_->addWidget(title_label_);
    layout_->addStretch();
    layout_->addWidget(close_button_);
}
