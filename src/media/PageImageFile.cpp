#include "PageImageFile.h"

#include <QImageWriter>

namespace {

// Qt's PNG writer maps quality q to deflate level (100 - q) * 9 / 91: 80 is
// level 1.
constexpr int kFastestDeflateQuality = 80;

bool Write(QImageWriter& writer, const QImage& image)
{
    writer.setFormat("png");
    writer.setQuality(kFastestDeflateQuality);
    return writer.write(image);
}

}  // namespace

bool WritePageImagePng(const QImage& image, QIODevice* device)
{
    QImageWriter writer(device, "png");
    return Write(writer, image);
}

bool WritePageImagePng(const QImage& image, const QString& file_path)
{
    QImageWriter writer(file_path, "png");
    return Write(writer, image);
}
