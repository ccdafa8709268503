/*
 * Compares pictures of a whole screen taken before and after something shows. The caller takes the
 * first picture with GrabScreen; the comparing functions then read both pictures through PixelAt,
 * so they work in logical coordinates throughout.
 */
#include "ScreenPixels.h"

#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <cmath>

namespace vltest {

QImage GrabScreen(QScreen* screen)
{
    return screen->grabWindow(0).toImage();
}

QColor PixelAt(const QImage& screen_picture, QScreen* screen, const QPoint& point)
{
    const qreal ratio = screen->devicePixelRatio();
    const QPoint local = point - screen->geometry().topLeft();
    // With a ratio of 1.5 the local point (5, 3) reads device pixel (7, 4). A point outside the
    // picture gives an invalid colour in both pictures, and so counts as unchanged.
    const QPoint device(int(std::floor(local.x() * ratio)), int(std::floor(local.y() * ratio)));
    return screen_picture.valid(device) ? screen_picture.pixelColor(device) : QColor();
}

bool WaitForChangeOnScreen(QScreen* screen, const QImage& before, const QRect& area)
{
    const QPoint middle = area.center();
    return QTest::qWaitFor(
        [&]() {
            const QImage now = GrabScreen(screen);
            // Samples the middle half of one row: a width of 100 gives the offsets -25, -21 and so
            // on up to 23.
            for (int dx = -area.width() / 4; dx <= area.width() / 4; dx += 4) {
                const QPoint point(middle.x() + dx, middle.y());
                if (PixelAt(now, screen, point) != PixelAt(before, screen, point)) {
                    return true;
                }
            }
            return false;
        },
        10000);
}

QList<QPoint> ChangedAround(QScreen* screen, const QImage& before, const QImage& after, const QRect& area,
                            int distance)
{
    const QRect ring = area.adjusted(-distance, -distance, distance, distance);
    QList<QPoint> points;
    // The top-left corner enters in both loops, so it can appear twice in the result.
    for (int x = ring.left(); x <= ring.right(); x += 8) {
        points << QPoint(x, ring.top()) << QPoint(x, ring.bottom());
    }
    for (int y = ring.top(); y <= ring.bottom(); y += 8) {
        points << QPoint(ring.left(), y) << QPoint(ring.right(), y);
    }
    QList<QPoint> changed;
    for (const QPoint& point : points) {
        if (PixelAt(after, screen, point) != PixelAt(before, screen, point)) {
            changed << point;
        }
    }
    return changed;
}

}  // namespace vltest
