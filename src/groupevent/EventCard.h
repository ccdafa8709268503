#pragma once

#include <QSize>
#include <QString>

class BackdropWindow;
class QWidget;

// Lays a dimmed backdrop over the whole page and a white card of that size
// centred on it; returns the card, whose layout the caller sets. The card's
// sheet reaches every child: a child that sets no background or corners of
// its own is white with 8 px corners.
QWidget* AddEventCard(QWidget* page, const QSize& card_size);

// Makes `window` a frameless, application-modal top-level window that
// deletes itself when closed, filled by a widget of that object name framed
// by the picture; returns that widget's layout, whose margins keep the
// content inside the frame. Around the frame's rounded, shadowed edge the
// window shows what lies beneath it (it is a BackdropWindow).
class QVBoxLayout* SetUpEventPopup(BackdropWindow* window, const char* background_name,
                                   const QString& frame_image);

// The 56-pixel title bar of the small event windows: the centred title and an
// 11 by 11 close button of that object name at the right.
QWidget* NewSmallTitleBar(const QString& title, const char* close_name, class QPushButton** close_button);

// Lets the card's white show through a scroll area and the panel it scrolls.
void MakeScrollAreaTransparent(class QScrollArea* area);

// The display form of event times in the editors: the date as a Chinese
// desktop writes it and the 24-hour time.
extern const char kEventTimeDisplayFormat[];
