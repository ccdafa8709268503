/*
 * Keeps a running byte count of the cache folder in size_, so that an insert scans the folder only
 * when the count is unknown or beyond the maximum. Inserts raise the count, a removal makes it
 * unknown, and expire() settles it by counting the files and dropping old ones.
 */
#include "widgets/image/ImageDiskCache.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QMultiMap>

namespace {

// Qt's own file suffix of a cache item.
const QLatin1String kItemSuffix(".d");
// Room for the item's header next to its body.
constexpr qint64 kHeaderAllowance = 1024;

}  // namespace

ImageDiskCache::ImageDiskCache(QObject* parent) : QNetworkDiskCache(parent) {}

void ImageDiskCache::insert(QIODevice* device)
{
    // Read before the base call, which disposes of the device.
    const qint64 body = device ? device->size() : 0;
    QNetworkDiskCache::insert(device);
    if (size_ >= 0) {
        size_ += body + kHeaderAllowance;
    }
    expire();
}

qint64 ImageDiskCache::cacheSize() const
{
    if (size_ < 0) {
        return const_cast<ImageDiskCache*>(this)->expire();
    }
    return size_;
}

bool ImageDiskCache::remove(const QUrl& url)
{
    size_ = -1;
    return QNetworkDiskCache::remove(url);
}

void ImageDiskCache::clear()
{
    QNetworkDiskCache::clear();
    size_ = 0;
}

qint64 ImageDiskCache::expire()
{
    if (size_ >= 0 && size_ <= maximumCacheSize()) {
        return size_;
    }
    // size_ stays unknown here, so a folder set later still gets counted.
    if (cacheDirectory().isEmpty()) {
        return 0;
    }

    // Count the folder and drop the oldest items until 90 % of the bound.
    QMultiMap<QDateTime, QString> items;
    qint64 total = 0;
    QDirIterator it(cacheDirectory(), QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (!info.fileName().endsWith(kItemSuffix)) {
            continue;
        }
        const QDateTime born = info.birthTime();
        items.insert(born.isValid() ? born : info.lastModified(), info.filePath());
        total += info.size();
    }
    if (total > maximumCacheSize()) {
        // With a 1 GiB maximum the goal is 966367641 bytes; the gap lets later inserts go by
        // without another scan. Files that can't be removed stay in the total.
        const qint64 goal = maximumCacheSize() * 9 / 10;
        for (auto item = items.constBegin(); item != items.constEnd() && total > goal; ++item) {
            const qint64 bytes = QFileInfo(item.value()).size();
            if (QFile::remove(item.value())) {
                total -= bytes;
            }
        }
    }
    size_ = total;
    return total;
}
