#pragma once

#include <QSize>
#include <Qt>

// How the image browser lays one image into its square viewing area: a tall
// image (less than half as wide as high) gets the area's width less 20 and
// scrolls vertically, a wide one (more than twice as wide as high) the
// area's height less 20 and scrolls horizontally, any other fits into the
// area less 2 in each direction. The image is then scaled into the label,
// keeping its aspect ratio.
struct ImageLayout {
    QSize label;
    Qt::ScrollBarPolicy horizontal = Qt::ScrollBarAlwaysOff;
    Qt::ScrollBarPolicy vertical = Qt::ScrollBarAlwaysOff;
};

ImageLayout LayOutBrowsedImage(const QSize& image, const QSize& area);
