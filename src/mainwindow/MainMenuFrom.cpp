/*
 * Lays out a heading, a thin separator and a column of buttons, and turns a click on a button into
 * a trigger of the matching action. The link between the two is a number: a button's id in
 * button_group_ is its action's index in actions_, so both must be filled in step. The white
 * rounded background is painted by paintEvent.
 */
#include "mainwindow/MainMenuFrom.h"

#include "common/constants/AppConstants.h"
#include "session/CurrentUserInfo.h"

#include <QAction>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

MainMenuFrom::MainMenuFrom(QList<QAction*> actions, QWidget* parent) : QWidget(parent)
{
    // No window type: the menu stays a child widget of the main window.
    setWindowFlags(Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setObjectName(QStringLiteral("MainMenuFrom"));
    setStyleSheet(QStringLiteral("#MainMenuFrom{background: #FFFFFF;}"));

    heading_button_ = new QPushButton(this);
    heading_button_->setObjectName(QStringLiteral("heading_button_"));
    heading_button_->setFixedSize(128, 67);
    heading_button_->setContentsMargins(0, 0, 0, 0);
    heading_button_->setStyleSheet(QStringLiteral("QPushButton{border:0px;font-family: ") + kUiFontFamily +
                                   QStringLiteral(";font-size: 14px;font-weight:bold;border-radius: 8px;"
                                                  "color: #526C98;padding-left:12px;text-align:left;}"));
    // The nickname is plain text: "&" would turn into a mnemonic.
    QString nickname =
        QFontMetrics(heading_button_->font()).elidedText(GetCurrentUserInfo().nickname, Qt::ElideRight, 100);
    // The ampersands are doubled after the text has been cut to 100 pixels, so the width is
    // measured on what the user sees and no pair is split: "A&B" becomes "A&&B" and shows as
    // "A&B".
    heading_button_->setText(nickname.replace(QLatin1Char('&'), QStringLiteral("&&")));

    auto* separator = new QWidget(this);
    separator->setFixedHeight(1);
    separator->setStyleSheet(QStringLiteral("background: #E5E5E5;"));

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    // The side margins and the 128-pixel rows add up to 152, the fixed width the top bar gives the
    // menu.
    layout->setContentsMargins(12, 0, 12, 24);
    layout->addWidget(heading_button_);
    layout->addWidget(separator);
    layout->addSpacing(24);
    for (QAction* action : actions) {
        action->setParent(this);
        // The text is copied once; a later change to the action's text does not reach the button.
        auto* button = new QPushButton(action->text(), this);
        button->setFixedSize(128, 43);
        actions_.append(action);
        // The action has just been appended, so size() - 1 is its index: 0 for the first.
        button_group_.addButton(button, actions_.size() - 1);
        button->setStyleSheet(QStringLiteral("QPushButton{font-family: ") + kUiFontFamily +
                              QStringLiteral(";background: transparent;text-align: left;padding-left: 12px;"
                                             "font-size: 14px;border-radius: 8px;color: #666666;}"
                                             "QPushButton::hover{background: #F2F2F3;}"));
        layout->addWidget(button);
    }
    setLayout(layout);
    // With four actions this is 67 + 1 + 24 + 4 * 43 + 24 = 288.
    setFixedHeight(layout->sizeHint().height());

    connect(&button_group_, &QButtonGroup::idClicked, this, &MainMenuFrom::OnButtonClicked);
}

MainMenuFrom::~MainMenuFrom() = default;

void MainMenuFrom::OnButtonClicked(int id)
{
    if (id < actions_.size()) {
        actions_.at(id)->activate(QAction::Trigger);
    }
}

// A plain QWidget subclass does not draw its style sheet's background by itself, so it is painted
// here. The transparent pen avoids an outline.
void MainMenuFrom::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QBrush(Qt::white));
    painter.setPen(Qt::transparent);
    painter.drawRoundedRect(rect(), 8, 8, Qt::AbsoluteSize);
    QWidget::paintEvent(event);
}
