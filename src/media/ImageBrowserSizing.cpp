#include "ImageBrowserSizing.h"

#include <algorithm>

namespace {

// However thin an image is, the label it is scaled into stays within this
// length, so a crafted 1 x 100000 picture cannot ask for gigabytes.
constexpr double kMaxLabelLength = 16384;

int Bounded(double length)
{
    return int(std::min(length, kMaxLabelLength));
}

}  // namespace

ImageLayout LayOutBrowsedImage(const QSize& image, const QSize& area)
{
    ImageLayout layout;
    // An empty image has no shape: it takes the square.
    const double ratio = image.height() > 0 ? double(image.width()) / double(image.height()) : 1.0;
    if (ratio > 0 && ratio < 0.5) {
        const int width = area.width() - 20;
        layout.label = QSize(width, Bounded(width / ratio));
        layout.vertical = Qt::ScrollBarAlwaysOn;
    } else if (ratio > 2.0) {
        const int height = area.height() - 20;
        layout.label = QSize(Bounded(height * ratio), height);
        layout.horizontal = Qt::ScrollBarAlwaysOn;
    } else {
        layout.label = area - QSize(2, 2);
    }
    return layout;
}
