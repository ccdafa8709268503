/*
 * Takes a picture from a URL to a widget in stages: the public loaders build a Load, Start answers
 * it from the pixmap cache, joins it to a request already sent or queued, or starts a new one,
 * Finish hands the body to Decode, and Show sets the pixmap. Two strings steer the sharing:
 * request_url decides which loads share a download, key which share a decoded pixmap. The tickets
 * in current_ are checked again after each wait, since a widget may have gone or asked for another
 * picture.
 */
#include "widgets/image/ImageLoader.h"

#include "common/constants/AppSettings.h"
#include "network/EndReplies.h"
#include "network/RefusedReply.h"
#include "network/RemoteFileUrl.h"
#include "widgets/image/ImageDiskCache.h"
#include "widgets/image/LoadWhenInView.h"

#include <QAbstractButton>
#include <QFutureWatcher>
#include <QIcon>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>
#include <QPixmapCache>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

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
    // The replies and the watchers of running decodes go with it.
    delete network_access_manager_;
}

void ImageLoader::EndLoads()
{
    // Set first, so that GetImage and Start refuse new requests from here on. With the maps
    // emptied before the replies end, a Finish they cause finds no loads to decode and no queue to
    // send from.
    ended_ = true;
    queue_.clear();
    queued_.clear();
    pending_.clear();
    waiting_.clear();
    in_flight_.clear();
    EndRepliesInFlight(network_access_manager_);
}

QString ImageLoader::ImageViewUrl(const QString& url, const QSize& size)
{
    return url + QStringLiteral("?imageView2/1/w/") + QString::number(size.width()) + QStringLiteral("/h/") +
           QString::number(size.height());
}

QNetworkReply* ImageLoader::GetImage(const QString& url, const QSize& size)
{
    // An address with the suffix already on it comes with an empty size, as from Send, and is
    // taken as it stands.
    const QUrl address(size.isEmpty() ? url : ImageViewUrl(url, size));
    if (ended_ || !IsRemoteFileUrl(address))
        return new RefusedReply(address, network_access_manager_);
    QNetworkRequest request(address);
    request.setTransferTimeout(RequestIdleBoundMs());
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    return network_access_manager_->get(request);
}

ImageLoader::Load ImageLoader::PlainOrRound(bool round, const QString& request_url, const QSize& size)
{
    Load load;
    load.shaping.shape = round ? ImageShaping::Shape::Round : ImageShaping::Shape::Plain;
    load.shaping.size = size;
    load.request_url = request_url;
    // Round ones are cached apart.
    load.key = round ? request_url + QStringLiteral("/round/") : request_url;
    return load;
}

void ImageLoader::LoadImage(QLabel* label, QString url, bool round, const QSize& size)
{
    if (!label)
        return;
    const QSize shown = size.isEmpty() ? label->size() : size;
    Load load = PlainOrRound(round, ImageViewUrl(url, shown), shown);
    load.label = label;
    Start(load);
}

void ImageLoader::LoadRoundedImage(QLabel* label, QString url, int radius, const QSize& size)
{
    if (!label)
        return;
    Load load;
    load.label = label;
    load.shaping.shape = ImageShaping::Shape::Rounded;
    load.shaping.size = size.isEmpty() ? label->size() : size;
    load.shaping.radius = radius;
    load.request_url = ImageViewUrl(url, load.shaping.size);
    // The radius is in the key but not in the URL: one picture asked for together at radii 8 and
    // 12 is downloaded once and decoded twice.
    load.key = load.request_url + QStringLiteral("/border-radius/") + QString::number(radius) +
               QStringLiteral("px/");
    Start(load);
}

void ImageLoader::LoadButtonIcon(QAbstractButton* button, QString url, bool round, const QSize& size)
{
    if (!button)
        return;
    const QSize shown = size.isEmpty() ? button->iconSize() : size;
    Load load = PlainOrRound(round, ImageViewUrl(url, shown), shown);
    load.button = button;
    Start(load);
}

void ImageLoader::LoadScaledImage(QLabel* label, const QString& url)
{
    if (!label)
        return;
    Load load;
    load.label = label;
    load.shaping.shape = ImageShaping::Shape::Scaled;
    // No size in the URL: the whole picture is fetched, so labels of different sizes can share the
    // download. shaping.size stays empty until Decode reads the label.
    load.request_url = url;
    load.key = url + QStringLiteral("?scaleBound=") + QString::number(label->width()) + QLatin1Char('x') +
               QString::number(label->height());
    Start(load);
}

QWidget* ImageLoader::Widget(const Load& load)
{
    if (load.label)
        return load.label.data();
    return load.button.data();
}

QString ImageLoader::HostOf(const QUrl& url)
{
    // A URL without a port counts as port 443, so it shares the bound with one that names 443.
    return url.host() + QLatin1Char(':') + QString::number(url.port(443));
}

void ImageLoader::Start(Load load)
{
    QWidget* widget = Widget(load);
    // This load is the widget's latest: an earlier one still in flight will
    // not show in it.
    load.ticket = ++next_ticket_;
    // The entry outlives Show, which sets it to 0, so contains() keeps a widget to one connection
    // however often it loads. Dropping the entry on destruction keeps a new widget at the same
    // address from inheriting a ticket.
    if (!current_.contains(widget))
        QObject::connect(widget, &QObject::destroyed, network_access_manager_,
                         [this, widget] { current_.remove(widget); });
    current_.insert(widget, load.ticket);

    QPixmap cached;
    // Looked up before the ended_ check, so pictures already decoded still show after EndLoads.
    if (QPixmapCache::find(load.key, &cached)) {
        Show(load, cached);
        return;
    }
    if (ended_ || !IsRemoteFileUrl(QUrl(load.request_url)))
        return;

    if (QNetworkReply* reply = pending_.value(load.request_url)) {
        waiting_[reply].append(load);
        return;
    }
    const QString host = HostOf(QUrl(load.request_url));
    auto queued = queued_.find(load.request_url);
    if (queued == queued_.end()) {
        if (in_flight_.value(host) < kRequestsPerHost) {
            Send(load.request_url, {load});
            return;
        }
        // A URL enters queue_ and queued_ together and once; later loads for it just join the list
        // in queued_.
        queue_[host].append(load.request_url);
        queued = queued_.insert(load.request_url, {});
    }
    queued->append(load);
    // Pictures in view go first; the loader may be gone by then (a test's
    // second start).
    const QPointer<QNetworkAccessManager> alive(network_access_manager_);
    LoadWhenInView(widget, [this, alive, url = load.request_url] {
        if (alive)
            Promote(url);
    });
}

void ImageLoader::Send(const QString& request_url, const QVector<Load>& loads)
{
    QNetworkReply* reply = GetImage(request_url, QSize());
    pending_.insert(request_url, reply);
    waiting_.insert(reply, loads);
    ++in_flight_[HostOf(QUrl(request_url))];
    QObject::connect(reply, &QNetworkReply::finished, network_access_manager_,
                     [this, reply] { Finish(reply); });
}

void ImageLoader::SendWaiting(const QString& host)
{
    auto queue = queue_.find(host);
    // Send doesn't touch queue_, so the iterator stays valid in the loop. With 5 in flight and a,
    // b, c queued, a being stale, a is dropped without using a slot, b brings the count to 6 and c
    // stays.
    while (queue != queue_.end() && !queue->isEmpty() && in_flight_.value(host) < kRequestsPerHost) {
        const QString request_url = queue->takeFirst();
        QVector<Load> loads = queued_.take(request_url);
        // Widgets that went, or want another picture now, need nothing.
        loads.erase(
            std::remove_if(loads.begin(), loads.end(), [this](const Load& load) { return !IsCurrent(load); }),
            loads.end());
        if (!loads.isEmpty())
            Send(request_url, loads);
    }
    if (queue != queue_.end() && queue->isEmpty())
        queue_.erase(queue);
}

void ImageLoader::Promote(const QString& request_url)
{
    if (!queued_.contains(request_url))
        return;
    // The latest one promoted goes first: from a, b, c, promoting c and then b gives b, c, a. A
    // URL sent meanwhile has left queued_ and was turned away above.
    QVector<QString>& queue = queue_[HostOf(QUrl(request_url))];
    queue.removeOne(request_url);
    queue.prepend(request_url);
}

void ImageLoader::Finish(QNetworkReply* reply)
{
    const QVector<Load> loads = waiting_.take(reply);
    if (!loads.isEmpty() && pending_.value(loads.first().request_url) == reply)
        pending_.remove(loads.first().request_url);
    // The URL as it was asked for: reply->url() can change with a redirect, and Send counted the
    // host of this one.
    const QString host = HostOf(reply->request().url());
    if (--in_flight_[host] <= 0)
        in_flight_.remove(host);
    // The slot is passed on before the body is looked at, so a failed download frees it too.
    SendWaiting(host);
    const QByteArray data = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    reply->deleteLater();
    // A failed or empty download shows nothing: each widget keeps what it showed.
    if (data.isEmpty())
        return;

    // The body is read once; each key (shape and size) is decoded once.
    QHash<QString, QVector<Load>> by_key;
    for (const Load& load : loads)
        by_key[load.key].append(load);
    for (auto group = by_key.constBegin(); group != by_key.constEnd(); ++group)
        Decode(data, group.value());
}

void ImageLoader::Decode(const QByteArray& data, const QVector<Load>& loads)
{
    const Load& first = loads.first();
    QPixmap cached;
    if (QPixmapCache::find(first.key, &cached)) {
        for (const Load& load : loads) {
            if (IsCurrent(load))
                Show(load, cached);
        }
        return;
    }
    ImageShaping shaping = first.shaping;
    if (shaping.shape == ImageShaping::Shape::Scaled) {
        // Scaled to the label as it is now; a label that is gone gets nothing.
        if (!first.label)
            return;
        shaping.size = first.label->size();
    }

    auto* watcher = new QFutureWatcher<QImage>(network_access_manager_);
    ++decodes_;
    // A QPixmap belongs to the GUI thread, so the worker returns a QImage and this slot converts
    // it. The loads are captured by value, as the caller's list is gone by then.
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [this, watcher, loads] {
        --decodes_;
        const QImage image = watcher->result();
        watcher->deleteLater();
        if (image.isNull())
            return;
        const QString& key = loads.first().key;
        QPixmap pixmap;
        if (!QPixmapCache::find(key, &pixmap)) {
            pixmap = QPixmap::fromImage(image);
            QPixmapCache::insert(key, pixmap);
        }
        for (const Load& load : loads) {
            if (IsCurrent(load))
                Show(load, pixmap);
        }
    });
    // Set after the connection, so that a decode that ends at once is not missed.
    watcher->setFuture(QtConcurrent::run(DecodeShapedImage, data, shaping));
}

bool ImageLoader::IsCurrent(const Load& load) const
{
    const QObject* widget = Widget(load);
    // A widget that asks for A with ticket 5 and then B with ticket 6 has 6 stored, so A fails
    // here when it arrives. Once B shows, the entry is 0, which matches no ticket.
    return widget && current_.value(widget) == load.ticket;
}

void ImageLoader::Show(const Load& load, const QPixmap& pixmap)
{
    // Shown: no earlier load may replace it (tickets start at 1).
    current_.insert(Widget(load), 0);
    if (load.label)
        load.label->setPixmap(pixmap);
    else if (load.button)
        load.button->setIcon(QIcon(pixmap));
}
