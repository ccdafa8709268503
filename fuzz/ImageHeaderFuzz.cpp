// What the image loader hands a downloaded body to: Qt's format detection
// from the first bytes and, for a picture of a size the loader would show,
// its decoder (QPixmap::loadFromData goes through the same reader).
#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <cstdint>

namespace {
// Larger pictures are left out: their allocation, not their header, would
// be under test.
constexpr int kLargestSide = 4096;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return 0;
    const QSize picture = reader.size();
    if (!picture.isValid() || picture.width() > kLargestSide || picture.height() > kLargestSide)
        return 0;
    QImage image;
    reader.read(&image);
    return 0;
}
