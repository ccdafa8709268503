/*
 * Supplies the shared window dressing of the event pages and popups: a dimmed page with a centred
 * card, a framed popup, a small title bar and transparent scroll areas. The functions keep no
 * state; they build the widgets and hand back the piece the caller goes on to fill. AddEventCard
 * and SetUpEventPopup install a layout on the widget they are given, so it must not have one yet.
 */
#include "EventCard.h"

#include "common/constants/ResourcePaths.h"
#include "widgets/Backdrop.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

// Month, day and hour carry no leading zero, the minutes do: 5 March 2024, five past nine, reads
// 2024/3/5 9:05.
const char kEventTimeDisplayFormat[] = "yyyy/M/d H:mm";

QWidget* AddEventCard(QWidget* page, const QSize& card_size)
{
    auto* page_layout = new QVBoxLayout(page);
    page_layout->setContentsMargins(0, 0, 0, 0);
    auto* backdrop = new QWidget(page);
    backdrop->setObjectName(QStringLiteral("event_backdrop_"));
    backdrop->setAttribute(Qt::WA_StyledBackground);
    // Scoped by object name so that the dimming colour does not spread to the card and its
    // children.
    backdrop->setStyleSheet(QStringLiteral("#event_backdrop_{background-color: rgba(0,0,0,0.5);}"));
    page_layout->addWidget(backdrop);

    auto* backdrop_layout = new QGridLayout(backdrop);
    auto* card = new QWidget(backdrop);
    card->setObjectName(QStringLiteral("event_card_"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setFixedSize(card_size);
    // Unscoped on purpose: the card's children take its white and its 8 px
    // corners wherever their own sheets leave them open.
    card->setStyleSheet(QStringLiteral("background: #FFFFFF; border-radius: 8px;"));
    backdrop_layout->addWidget(card, 0, 0, Qt::AlignCenter);
    return card;
}

void MakeScrollAreaTransparent(QScrollArea* area)
{
    area->setFrameShape(QFrame::NoFrame);
    area->viewport()->setAutoFillBackground(false);
    // The scrolled panel is handled only if it is already set, so call this after setWidget.
    if (area->widget())
        area->widget()->setAutoFillBackground(false);
}

QVBoxLayout* SetUpEventPopup(BackdropWindow* window, const char* background_name, const QString& frame_image)
{
    window->setWindowFlags(Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    auto* layout = new QHBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* background = new QWidget(window);
    const QString name = QLatin1String(background_name);
    background->setObjectName(name);
    background->setAttribute(Qt::WA_StyledBackground);
    background->setStyleSheet(QLatin1Char('#') + name + QStringLiteral("{border-image:url('") + frame_image +
                              QStringLiteral("');}"));
    layout->addWidget(background);
    auto* background_layout = new QVBoxLayout(background);
    // A 230 by 170 popup keeps 210 by 151 px for its content within these margins.
    background_layout->setContentsMargins(10, 6, 10, 13);
    return background_layout;
}

// The bar is created without a parent, so the caller has to put it in a layout or own it.
// close_button must not be null; it receives the button for the caller to connect.
QWidget* NewSmallTitleBar(const QString& title, const char* close_name, QPushButton** close_button)
{
    auto* bar = new QWidget();
    bar->setFixedHeight(56);
    auto* layout = new QHBoxLayout(bar);
    layout->addStretch(1);
    auto* label = new QLabel(title, bar);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("font-size:16px; color:#333333;"));
    // The stretches 1 : 6 : 1 put equal shares on both sides of the title, which keeps it centred
    // although the button stands on one side only.
    layout->addWidget(label, 6);
    auto* close_box = new QWidget(bar);
    auto* close_layout = new QHBoxLayout(close_box);
    auto* button = new QPushButton(close_box);
    button->setObjectName(QLatin1String(close_name));
    button->setIcon(QIcon(kImgClose));
    button->setFixedSize(11, 11);
    button->setIconSize(QSize(11, 11));
    // Without focus the button is skipped by Tab and takes no keyboard focus from the input
    // fields.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("border:0px;"));
    close_layout->addWidget(button);
    layout->addWidget(close_box, 1);
    *close_button = button;
    return bar;
}
