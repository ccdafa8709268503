/*
 * Fetches images for labels and buttons, shapes them and puts them on the widget. The public load
 * methods each describe their work in a Load, and Start serves it from QPixmapCache, joins a
 * running download or begins a new one. Finish then runs once per waiting load, makes the pixmap
 * from the shared body, caches it and shows it if the widget still exists. pending_ finds the
 * running reply for a URL, bodies_ finds the data shared by its loads, and the waiting sets tell
 * which widgets are still there.
 */
#include "network/image/ImageLoader.h"

#include "network/image/ImageDiskCache.h"

#include <QAbstractButton>
#include <QIcon>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>

// One load: what to show where, and under which keys.
struct ImageLoader::Load {
    enum Shape shape = Shape::Plain;
    // Exactly one of label and button is set; Start, IsWaiting and Show take the button when label
    // is null.
    QLabel* label = nullptr;
    QAbstractButton* button = nullptr;
    // Loads with the same request_url share one download, while key names the finished pixmap: a
    // plain and a round version have one URL but two keys.
    QString request_url;
    QString key;
    int radius = 0;
};

// The body of a reply, read once for every load that waits for it. The
// reply is released after the last of them has finished.
struct ImageLoader::Body {
    // Stays empty when the request failed, which Finish treats as nothing to show.
    QByteArray data;
    bool read = false;
    // Loads that have not finished yet; the one that brings this to 0 releases the reply.
    int loads = 0;
};

ImageLoader* ImageLoader::instance()
{
    static ImageLoader loader;
    return &loader;
}

ImageLoader::ImageLoader(const QString& cache_directory, qint64 maximum_cache_bytes)
{
    network_access_manager_ = new QNetworkAccessManager;
    disk_cache_ = new ImageDiskCache(network_access_manager_);
    disk_cache_->setCacheDirectory(cache_directory);
    disk_cache_->setMaximumCacheSize(maximum_cache_bytes);
    // The manager takes ownership of the cache, so the destructor deletes the manager alone.
    network_access_manager_->setCache(disk_cache_);
}

ImageLoader::~ImageLoader()
{
    // This also cuts the connections that use the manager as their context, so a widget destroyed
    // later no longer calls into this loader.
    delete network_access_manager_;
}

// For "a.png" and 40 x 30 the result is "a.png?imageView2/1/w/40/h/30".
QString ImageLoader::ImageViewUrl(const QString& url, const QSize& size)
{
    return url + QStringLiteral("?imageView2/1/w/") + QString::number(size.width()) + QStringLiteral("/h/") +
           QString::number(size.height());
}

// Bypasses the pixmap cache and pending_: the caller gets the bare reply, and Finish does not
// release it. A size with a side of 0 or less requests the URL unchanged.
QNetworkReply* ImageLoader::GetImage(const QString& url, const QSize& size)
{
    QNetworkRequest request(QUrl(size.isEmpty() ? url : ImageViewUrl(url, size)));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    return network_access_manager_->get(request);
}

void ImageLoader::LoadImage(QLabel* label, QString url, bool round, const QSize& size)
{
    if (!label) {
        return;
    }
    Load load;
    load.shape = round ? Shape::Round : Shape::Plain;
    load.label = label;
    // Without a given size the label's size at this moment counts, so the label should have its
    // final size before the call.
    load.request_url = ImageViewUrl(url, size.isEmpty() ? label->size() : size);
    load.key = round ? load.request_url + QStringLiteral("/round/") : load.request_url;
    Start(load);
}

void ImageLoader::LoadRoundedImage(QLabel* label, QString url, int radius, const QSize& size)
{
    if (!label) {
        return;
    }
    Load load;
    load.shape = Shape::Rounded;
    load.label = label;
    load.radius = radius;
    load.request_url = ImageViewUrl(url, size.isEmpty() ? label->size() : size);
    // The radius is part of the key, as the corners are drawn into the cached pixmap: 4 and 8
    // pixels give two entries from one download.
    load.key = load.request_url + QStringLiteral("/border-radius/") + QString::number(radius) +
               QStringLiteral("px/");
    Start(load);
}

void ImageLoader::LoadButtonIcon(QAbstractButton* button, QString url, bool round, const QSize& size)
{
    if (!button) {
        return;
    }
    Load load;
    load.shape = round ? Shape::Round : Shape::Plain;
    load.button = button;
    // The default is the icon size, not the size of the button. The keys are built as in
    // LoadImage, so labels and buttons can use each other's cached pixmaps.
    load.request_url = ImageViewUrl(url, size.isEmpty() ? button->iconSize() : size);
    load.key = round ? load.request_url + QStringLiteral("/round/") : load.request_url;
    Start(load);
}

void ImageLoader::LoadScaledImage(QLabel* label, const QString& url)
{
    if (!label) {
        return;
    }
    Load load;
    load.shape = Shape::Scaled;
    load.label = label;
    load.request_url = url;
    // A 200 x 100 label adds "?scaleBound=200x100" to the key only; the request itself goes out
    // with the plain URL.
    load.key = url + QStringLiteral("?scaleBound=") + QString::number(label->width()) + QLatin1Char('x') +
               QString::number(label->height());
    Start(load);
}

void ImageLoader::Start(const Load& load)
{
    QPixmap cached;
    if (QPixmapCache::find(load.key, &cached)) {
        if (load.label) {
            load.label->setPixmap(cached);
        } else {
            load.button->setIcon(QIcon(cached));
        }
        return;
    }

    // A download already running for this URL is joined instead of repeated.
    QNetworkReply* reply = pending_.value(load.request_url);
    if (!reply) {
        QNetworkRequest request{QUrl(load.request_url)};
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
        reply = network_access_manager_->get(request);
        pending_.insert(load.request_url, reply);
        bodies_.insert(reply, std::make_shared<Body>());
    }
    if (load.label) {
        Watch(load.label);
    } else {
        Watch(load.button);
    }

    std::shared_ptr<Body> body = bodies_.value(reply);
    ++body->loads;
    // The lambda holds its own share of the body, which keeps it valid after Finish has removed it
    // from bodies_.
    QObject::connect(reply, &QNetworkReply::finished, network_access_manager_,
                     [this, load, reply, body] { Finish(load, reply, body.get()); });
}

void ImageLoader::Watch(QLabel* label)
{
    if (waiting_labels_.contains(label)) {
        return;
    }
    waiting_labels_.insert(label);
    // When destroyed() is emitted the label part of the object is already gone, so the lambda uses
    // the pointer merely as a key.
    QObject::connect(label, &QObject::destroyed, network_access_manager_,
                     [this, label] { waiting_labels_.remove(label); });
}

void ImageLoader::Watch(QAbstractButton* button)
{
    if (waiting_buttons_.contains(button)) {
        return;
    }
    waiting_buttons_.insert(button);
    QObject::connect(button, &QObject::destroyed, network_access_manager_,
                     [this, button] { waiting_buttons_.remove(button); });
}

// Compares addresses without touching the widget, so it may be asked after the widget was
// destroyed.
bool ImageLoader::IsWaiting(const Load& load) const
{
    return load.label ? waiting_labels_.contains(load.label) : waiting_buttons_.contains(load.button);
}

void ImageLoader::Finish(const Load& load, QNetworkReply* reply, Body* body)
{
    // readAll() empties the reply, so the first load reads for all. The flag is set on failure
    // too, and the others then find empty data.
    if (!body->read) {
        body->read = true;
        if (reply->error() == QNetworkReply::NoError) {
            body->data = reply->readAll();
        }
    }

    QPixmap pixmap;
    // An earlier load of the same reply may have made this very pixmap, which saves decoding it
    // again.
    bool ready = QPixmapCache::find(load.key, &pixmap);
    if (!ready && !body->data.isEmpty() && MakePixmap(load, body->data, &pixmap)) {
        QPixmapCache::insert(load.key, pixmap);
        ready = true;
    }
    // The pixmap was cached above even if its widget is gone, so a later load of the same key is
    // served at once.
    if (ready && IsWaiting(load)) {
        Show(load, pixmap);
    }

    // A new download for this URL may have begun after the first load finished; its entry must
    // stay, hence the comparison with this reply.
    if (pending_.value(load.request_url) == reply) {
        pending_.remove(load.request_url);
    }
    // With three loads the count goes 2, 1, 0, and the third releases the reply. deleteLater() is
    // needed because the reply is still emitting finished().
    if (--body->loads == 0) {
        bodies_.remove(reply);
        reply->deleteLater();
    }
}

// Returns false and leaves *pixmap untouched when the data is no image or, for Scaled, when the
// label is gone.
bool ImageLoader::MakePixmap(const Load& load, const QByteArray& data, QPixmap* pixmap) const
{
    QPixmap image;
    if (!image.loadFromData(data)) {
        return false;
    }
    switch (load.shape) {
        case Shape::Plain:
            *pixmap = image;
            return true;
        case Shape::Round: {
            QPixmap shaped(image.size());
            shaped.fill(Qt::transparent);
            QPainter painter(&shaped);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            QPainterPath ellipse;
            // The ellipse fills the whole image, so only a square image becomes a circle.
            ellipse.addEllipse(QRectF(shaped.rect()));
            painter.setClipPath(ellipse, Qt::ReplaceClip);
            painter.drawPixmap(0, 0, image);
            // Painting must end before the pixmap is copied out.
            painter.end();
            *pixmap = shaped;
            return true;
        }
        case Shape::Rounded: {
            QPixmap shaped(image.size());
            shaped.fill(Qt::transparent);
            QPainter painter(&shaped);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            painter.setPen(Qt::NoPen);
            // The image is the fill of the rounded rectangle, and with no pen there is no outline
            // around it.
            painter.setBrush(QBrush(image));
            painter.drawRoundedRect(shaped.rect(), load.radius, load.radius, Qt::AbsoluteSize);
            painter.end();
            *pixmap = shaped;
            return true;
        }
        case Shape::Scaled:
            // Scaled to the label as it is now; a label that is gone gets nothing.
            if (!IsWaiting(load)) {
                return false;
            }
            *pixmap = image.scaled(load.label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            return true;
    }
    return false;
}

// Call only while IsWaiting(load) holds, since the widget pointer is used here. The widget leaves
// its waiting set as it gets its pixmap.
void ImageLoader::Show(const Load& load, const QPixmap& pixmap)
{
    if (load.label) {
        waiting_labels_.remove(load.label);
        load.label->setPixmap(pixmap);
    } else {
        waiting_buttons_.remove(load.button);
        load.button->setIcon(QIcon(pixmap));
    }
}
