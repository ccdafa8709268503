#include "EventCard.h"

#include <QGridLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

const char kEventTimeDisplayFormat[] = "yyyy/M/d H:mm";

QWidget* AddEventCard(QWidget* page, const QSize& card_size)
{
    auto* page_layout = new QVBoxLayout(page);
    page_layout->setContentsMargins(0, 0, 0, 0);
    auto* backdrop = new QWidget(page);
    backdrop->setObjectName(QStringLiteral("event_backdrop_"));
    backdrop->setAttribute(Qt::WA_StyledBackground);
    backdrop->setStyleSheet(QStringLiteral("#event_backdrop_{background-color: rgba(0,0,0,0.5);}"));
    page_layout->addWidget(backdrop);

    auto* backdrop_layout = new QGridLayout(backdrop);
    auto* card = new QWidget(backdrop);
    card->setObjectName(QStringLiteral("event_card_"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setFixedSize(card_size);
    card->setStyleSheet(QStringLiteral("#event_card_{background: #FFFFFF; border-radius: 8px;}"));
    backdrop_layout->addWidget(card, 0, 0, Qt::AlignCenter);
    return card;
}

void MakeScrollAreaTransparent(QScrollArea* area)
{
    area->setFrameShape(QFrame::NoFrame);
    area->viewport()->setAutoFillBackground(false);
    if (area->widget())
        area->widget()->setAutoFillBackground(false);
}
