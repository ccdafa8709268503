/*
 * Stacks an icon over a caption in a fixed 64 by 80 widget and turns mouse releases into clicked.
 * The inner button serves as a picture: it takes neither mouse nor focus, and the signal's
 * argument is true each time.
 */
#include "circles/FunctionPushButton.h"

#include "common/constants/AppConstants.h"

#include <QIcon>
#include <QVBoxLayout>

FunctionPushButton::FunctionPushButton(const QString& icon_path, QWidget* parent)
    : QWidget(parent), icon_path_(icon_path)
{
    setCursor(Qt::PointingHandCursor);
    setFixedSize(64, 80);

    icon_button_.setObjectName(QStringLiteral("icon_button_"));
    icon_button_.setFixedSize(48, 48);
    icon_button_.setIconSize(icon_button_.size());
    icon_button_.setIcon(QIcon(icon_path_));
    // The widget itself takes every click, also on the icon.
    icon_button_.setAttribute(Qt::WA_TransparentForMouseEvents);
    icon_button_.setFocusPolicy(Qt::NoFocus);
    icon_button_.setStyleSheet(QStringLiteral("background:transparent;border:0px;"));

    text_label_.setObjectName(QStringLiteral("text_label_"));
    text_label_.setAlignment(Qt::AlignCenter);
    QFont font(kUiFontFamily);
    font.setPixelSize(16);
    text_label_.setFont(font);
    text_label_.setStyleSheet(QStringLiteral("color: #666666;"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // The layout makes the two members children of this widget. They are destroyed before the
    // QWidget base, which takes them off its child list, so they are not deleted twice.
    layout->addWidget(&icon_button_, 0, Qt::AlignCenter);
    layout->addWidget(&text_label_, 0, Qt::AlignCenter);
}

void FunctionPushButton::mouseReleaseEvent(QMouseEvent*)
{
    emit clicked(true);
}
