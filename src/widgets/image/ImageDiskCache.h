#pragma once

#include <QNetworkDiskCache>

// The image loader's disk cache. QNetworkDiskCache trims itself only before
// it stores a new item, so it can stay above its maximum by that item; this
// one trims again after every insert, so the folder keeps to its bound.
class ImageDiskCache : public QNetworkDiskCache {
    Q_OBJECT

public:
    explicit ImageDiskCache(QObject* parent = nullptr);

    void insert(QIODevice* device) override;
    qint64 cacheSize() const override;
    bool remove(const QUrl& url) override;
    void clear() override;

protected:
    qint64 expire() override;

private:
    // Bytes of the cache files as last counted plus what was stored since;
    // -1 until the folder has been counted.
    qint64 size_ = -1;
};
