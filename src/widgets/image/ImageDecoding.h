#pragma once

#include "common/constants/AppConstants.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

// What a widget needs of a downloaded image: its shape and the size it is
// shown at. Plain values, so a decode can run on a worker thread.
struct ImageShaping {
    enum class Shape { Plain, Round, Rounded, Scaled };
    Shape shape = Shape::Plain;
    // Plain, round and rounded: the size the storage service was asked to
    // crop to; scaled: the label's size. Empty: the image's own size.
    QSize size;
    int radius = 0;  // rounded corners, in pixels
};

// The largest image decoded, in pixels each way and in bytes of the decoded
// image at its full size (the pixmap cache's limit): a small file can
// describe a huge picture, and decoding it would take gigabytes.
constexpr int kMaxImageSide = 8192;
constexpr qint64 kMaxImageBytes = qint64(kPixmapCacheLimitKb) * 1024;

// Reads the header first and refuses an image beyond the bounds; otherwise
// decodes it no larger than the shaping needs (cropped to the size as the
// storage service's image view does, for plain, round and rounded images)
// and shapes it. Null when refused or undecodable. Thread-safe.
QImage DecodeShapedImage(const QByteArray& data, const ImageShaping& shaping);
