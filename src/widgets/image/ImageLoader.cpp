#include "widgets/image/ImageLoader.h"

#include "widgets/image/ImageDiskCache.h"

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
    QLabel* label = nullptr;
    QAbstractButton* button = nullptr;
    QString request_url;
    QString key;
    int radius = 0;

    // A plain or round copy of the image-view URL; round ones are cached apart.
    static Load PlainOrRound(bool round, const QString& request_url)
    {
        Load load;
        load.shape = round ? Shape::Round : Shape::Plain;
        load.request_url = request_url;
        load.key = round ? request_url + QStringLiteral("/round/") : request_url;
        return load;
    }

    // The label or the button.
    QObject* widget() const { return label ? static_cast<QObject*>(label) : button; }
};

namespace {

// A transparent pixmap of the image's size, painted by `paint` with smooth edges.
template <typename Paint>
QPixmap Shaped(const QPixmap& image, Paint paint)
{
    QPixmap shaped(image.size());
    shaped.fill(Qt::transparent);
    QPainter painter(&shaped);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    paint(painter, shaped.rect());
    painter.end();
    return shaped;
}

}  // namespace

// The body of a reply, read once for every load that waits for it. The
// reply is released after the last of them has finished.
struct ImageLoader::Body {
    QByteArray data;
    bool read = false;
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
    network_access_manager_->setCache(disk_cache_);
}

ImageLoader::~ImageLoader()
{
    delete network_access_manager_;
}

QString ImageLoader::ImageViewUrl(const QString& url, const QSize& size)
{
    return url + QStringLiteral("?imageView2/1/w/") + QString::number(size.width()) + QStringLiteral("/h/") +
           QString::number(size.height());
}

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
    Load load = Load::PlainOrRound(round, ImageViewUrl(url, size.isEmpty() ? label->size() : size));
    load.label = label;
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
    load.key = load.request_url + QStringLiteral("/border-radius/") + QString::number(radius) +
               QStringLiteral("px/");
    Start(load);
}

void ImageLoader::LoadButtonIcon(QAbstractButton* button, QString url, bool round, const QSize& size)
{
    if (!button) {
        return;
    }
    Load load = Load::PlainOrRound(round, ImageViewUrl(url, size.isEmpty() ? button->iconSize() : size));
    load.button = button;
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
    load.key = url + QStringLiteral("?scaleBound=") + QString::number(label->width()) + QLatin1Char('x') +
               QString::number(label->height());
    Start(load);
}

void ImageLoader::Start(const Load& load)
{
    QPixmap cached;
    if (QPixmapCache::find(load.key, &cached)) {
        Put(load, cached);
        return;
    }

    QNetworkReply* reply = pending_.value(load.request_url);
    if (!reply) {
        reply = GetImage(load.request_url, QSize());
        pending_.insert(load.request_url, reply);
        bodies_.insert(reply, std::make_shared<Body>());
    }
    Watch(load.widget());

    std::shared_ptr<Body> body = bodies_.value(reply);
    ++body->loads;
    QObject::connect(reply, &QNetworkReply::finished, network_access_manager_,
                     [this, load, reply, body] { Finish(load, reply, body.get()); });
}

void ImageLoader::Watch(QObject* widget)
{
    if (waiting_.contains(widget)) {
        return;
    }
    waiting_.insert(widget);
    QObject::connect(widget, &QObject::destroyed, network_access_manager_,
                     [this, widget] { waiting_.remove(widget); });
}

bool ImageLoader::IsWaiting(const Load& load) const
{
    return waiting_.contains(load.widget());
}

void ImageLoader::Finish(const Load& load, QNetworkReply* reply, Body* body)
{
    if (!body->read) {
        body->read = true;
        if (reply->error() == QNetworkReply::NoError) {
            body->data = reply->readAll();
        }
    }

    QPixmap pixmap;
    bool ready = QPixmapCache::find(load.key, &pixmap);
    if (!ready && !body->data.isEmpty() && MakePixmap(load, body->data, &pixmap)) {
        QPixmapCache::insert(load.key, pixmap);
        ready = true;
    }
    if (ready && IsWaiting(load)) {
        Show(load, pixmap);
    }

    if (pending_.value(load.request_url) == reply) {
        pending_.remove(load.request_url);
    }
    if (--body->loads == 0) {
        bodies_.remove(reply);
        reply->deleteLater();
    }
}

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
        case Shape::Round:
            *pixmap = Shaped(image, [&image](QPainter& painter, const QRect& area) {
                QPainterPath ellipse;
                ellipse.addEllipse(QRectF(area));
                painter.setClipPath(ellipse, Qt::ReplaceClip);
                painter.drawPixmap(0, 0, image);
            });
            return true;
        case Shape::Rounded:
            *pixmap = Shaped(image, [&image, &load](QPainter& painter, const QRect& area) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(QBrush(image));
                painter.drawRoundedRect(area, load.radius, load.radius, Qt::AbsoluteSize);
            });
            return true;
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

void ImageLoader::Show(const Load& load, const QPixmap& pixmap)
{
    waiting_.remove(load.widget());
    Put(load, pixmap);
}

void ImageLoader::Put(const Load& load, const QPixmap& pixmap)
{
    if (load.label) {
        load.label->setPixmap(pixmap);
    } else {
        load.button->setIcon(QIcon(pixmap));
    }
}
