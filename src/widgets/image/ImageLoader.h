#pragma once

#include <QHash>
#include <QSet>
#include <QSize>
#include <QString>

#include <memory>

class QAbstractButton;
class QLabel;
class QNetworkAccessManager;
class QNetworkDiskCache;
class QNetworkReply;
class QObject;
class QPixmap;

// Shows remote images in labels and button icons. It asks the storage
// service for a copy scaled to the widget (the image-view URL suffix), keeps
// downloaded bodies in a disk cache under "cache" and decoded pixmaps in
// QPixmapCache, sends at most one request per URL at a time however many
// widgets wait for it, and never touches a widget destroyed while its image
// was loading. GUI thread only.
class ImageLoader {
public:
    static constexpr qint64 kDefaultCacheBytes = 1073741824;  // 1 GiB

    static ImageLoader* instance();

    // The process-wide loader uses "cache" under the working directory at the
    // time of its creation and the 1 GiB bound; a second loader (a test's
    // "second start") may name its own folder and bound.
    explicit ImageLoader(const QString& cache_directory = QStringLiteral("cache"),
                         qint64 maximum_cache_bytes = kDefaultCacheBytes);
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // The URL followed by "?imageView2/1/w/<width>/h/<height>".
    static QString ImageViewUrl(const QString& url, const QSize& size);

    // GETs the image-view URL of the size (the plain URL for an empty size),
    // preferring the disk cache; the caller connects to the reply and owns it.
    QNetworkReply* GetImage(const QString& url, const QSize& size);

    // An empty size stands for the widget's current size (the icon size of a button).
    void LoadImage(QLabel* label, QString url, bool round, const QSize& size = QSize());
    void LoadRoundedImage(QLabel* label, QString url, int radius, const QSize& size = QSize());
    void LoadButtonIcon(QAbstractButton* button, QString url, bool round, const QSize& size = QSize());
    void LoadScaledImage(QLabel* label, const QString& url);

    QNetworkDiskCache* disk_cache() const { return disk_cache_; }
    int PendingRequestCount() const { return pending_.size(); }

private:
    enum class Shape { Plain, Round, Rounded, Scaled };
    struct Load;
    struct Body;

    void Start(const Load& load);
    void Finish(const Load& load, QNetworkReply* reply, Body* body);
    bool MakePixmap(const Load& load, const QByteArray& data, QPixmap* pixmap) const;
    bool IsWaiting(const Load& load) const;
    // Shows the pixmap in the load's widget, which then waits no more.
    void Show(const Load& load, const QPixmap& pixmap);
    // Only sets the pixmap (or icon) of the load's widget.
    void Put(const Load& load, const QPixmap& pixmap);
    void Watch(QObject* widget);

    QNetworkAccessManager* network_access_manager_ = nullptr;
    QNetworkDiskCache* disk_cache_ = nullptr;
    QHash<QString, QNetworkReply*> pending_;
    // The shared body of each reply in flight or still being finished.
    QHash<QNetworkReply*, std::shared_ptr<Body>> bodies_;
    // The labels and buttons that still wait for an image, until destroyed.
    QSet<QObject*> waiting_;
};
