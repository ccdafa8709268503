#pragma once

#include <QSize>

class QWidget;

// Lays a dimmed backdrop over the whole page and a white card of that size
// centred on it; returns the card, whose layout the caller sets.
QWidget* AddEventCard(QWidget* page, const QSize& card_size);

// Lets the card's white show through a scroll area and the panel it scrolls.
void MakeScrollAreaTransparent(class QScrollArea* area);

// The display form of event times in the editors: the date as a Chinese
// desktop writes it and the 24-hour time.
extern const char kEventTimeDisplayFormat[];
