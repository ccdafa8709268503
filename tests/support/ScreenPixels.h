#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>

class QScreen;

// Reading what the screen shows, as a user sees it (no grab of a widget).
// Points and rectangles are in the screen's logical coordinates; the pictures
// are in device pixels.
namespace vltest {

QImage GrabScreen(QScreen* screen);

// The pixel at a logical point of a picture of the screen.
QColor PixelAt(const QImage& screen_picture, QScreen* screen, const QPoint& point);

// Waits (bounded) until the screen differs from `before` in the middle of
// `area`, where something new is to show; false on time-out.
bool WaitForChangeOnScreen(QScreen* screen, const QImage& before, const QRect& area);

// Points of a ring `distance` outside `area`, along each of its edges, where
// the screen differs from `before`: none when the window around a box still
// shows as it did.
QList<QPoint> ChangedAround(QScreen* screen, const QImage& before, const QImage& after, const QRect& area,
                            int distance = 3);

}  // namespace vltest
