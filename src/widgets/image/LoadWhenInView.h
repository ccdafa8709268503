#pragma once

#include <functional>

class QWidget;

// Runs `load` once, when the widget is first painted where it can be seen:
// a picture of a card far down a long feed is fetched and decoded only when
// the feed is scrolled to it. A widget that is painted while nothing of it
// shows (before its list laid it out) waits for the next paint. The load
// runs from the event loop after that paint, and never once the widget is
// gone.
void LoadWhenInView(QWidget* widget, std::function<void()> load);

// Whether a load of LoadWhenInView still waits for the widget or one of its
// children to come into view.
bool LoadWaitsForView(const QWidget* widget);
