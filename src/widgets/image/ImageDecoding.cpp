/*
 * Decodes image bytes into a picture of a requested shape while keeping memory use bounded. The
 * size the reader reports is checked first, then the reader is told to scale or crop while it
 * decodes, and only then is the outline cut or a remaining scaling done. A null image is the
 * answer to every failure.
 */
#include "widgets/image/ImageDecoding.h"

#include "common/Logging.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

namespace {

// An unknown size is invalid and is refused too. The product assumes 4 bytes a pixel and is taken
// in 64 bits, as 30000 x 30000 x 4 would overflow an int.
bool WithinBounds(const QSize& size)
{
    return size.isValid() && size.width() <= kMaxImageSide && size.height() <= kMaxImageSide &&
           qint64(size.width()) * size.height() * 4 <= kMaxImageBytes;
}

// Sets the reader to decode only what the shaping shows.
void ReduceToShaping(QImageReader& reader, const QSize& source, const ImageShaping& shaping)
{
    if (shaping.size.isEmpty())
        return;
    if (shaping.shape == ImageShaping::Shape::Scaled) {
        const QSize fitted = source.scaled(shaping.size, Qt::KeepAspectRatio);
        // Only shrinking is left to the reader: 4000 x 3000 for 200 x 200 is read as 200 x 150.
        // Enlarging happens at the end of DecodeShapedImage.
        if (fitted.width() < source.width())
            reader.setScaledSize(fitted);
        return;
    }
    // The service's image view: scaled to cover the size, then cropped to it
    // around the middle. Never enlarged.
    const QSize covering = source.scaled(shaping.size, Qt::KeepAspectRatioByExpanding);
    if (covering.width() >= source.width() || covering.height() >= source.height())
        return;
    reader.setScaledSize(covering);
    QRect crop(QPoint(0, 0), shaping.size);
    crop.moveCenter(QRect(QPoint(0, 0), covering).center());
    // The clip is in coordinates of the scaled image. For 4000 x 3000 and 200 x 200 the covering
    // size is 266 x 200, and the crop starts at x = 33.
    reader.setScaledClipRect(crop);
}

// A transparent image of the image's size, painted by `paint` with smooth edges.
template <typename Paint>
QImage Shaped(const QImage& image, Paint paint)
{
    QImage shaped(image.size(), QImage::Format_ARGB32_Premultiplied);
    shaped.fill(Qt::transparent);
    QPainter painter(&shaped);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    paint(painter, shaped.rect());
    painter.end();
    return shaped;
}

}  // namespace

QImage DecodeShapedImage(const QByteArray& data, const ImageShaping& shaping)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Asked before read(), so an oversized image is turned away before its pixels are decoded.
    const QSize source = reader.size();
    if (!WithinBounds(source)) {
        qCWarning(lcWidgets) << "ImageLoader: image refused, its size is" << source;
        return QImage();
    }
    ReduceToShaping(reader, source, shaping);
    QImage image = reader.read();
    if (image.isNull())
        return QImage();

    switch (shaping.shape) {
        case ImageShaping::Shape::Plain:
            return image;
        case ImageShaping::Shape::Round:
            return Shaped(image, [&image](QPainter& painter, const QRect& area) {
                QPainterPath ellipse;
                ellipse.addEllipse(QRectF(area));
                // The ellipse fills the whole image, so it is a circle only when the decoded image
                // is square.
                painter.setClipPath(ellipse, Qt::ReplaceClip);
                painter.drawImage(0, 0, image);
            });
        case ImageShaping::Shape::Rounded:
            return Shaped(image, [&image, &shaping](QPainter& painter, const QRect& area) {
                painter.setPen(Qt::NoPen);
                // The image serves as a brush whose origin is the top left corner, so its pixels
                // keep their places and the corners stay transparent.
                painter.setBrush(QBrush(image));
                painter.drawRoundedRect(area, shaping.radius, shaping.radius, Qt::AbsoluteSize);
            });
        case ImageShaping::Shape::Scaled:
            // Skipped when the reader already delivered the fitted size; a 100 x 50 image for 200
            // x 200 is enlarged here to 200 x 100.
            if (!shaping.size.isEmpty() &&
                image.size() != image.size().scaled(shaping.size, Qt::KeepAspectRatio))
                image = image.scaled(shaping.size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            return image;
    }
    return QImage();
}
