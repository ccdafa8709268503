#pragma once

#include "widgets/image/ImageDecoding.h"

#include <QHash>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QVector>

class QAbstractButton;
class QLabel;
class QNetworkAccessManager;
class QNetworkDiskCache;
class QNetworkReply;
class QObject;
class QPixmap;
class QUrl;
class QWidget;

// Shows remote images in labels and button icons. It asks the storage
// service for a copy scaled to the widget (the image-view URL suffix), keeps
// downloaded bodies in a disk cache under "cache" and decoded pixmaps in
// QPixmapCache, and sends at most one request per URL at a time however many
// widgets wait for it. Bodies are decoded on the thread pool, bounded and no
// larger than the widget needs (ImageDecoding.h). Each load holds its widget
// through a guarded pointer, and only a widget's latest load may show in it:
// a widget destroyed while loading is never touched, nor is another widget
// made later at its address. Only https addresses are fetched. GUI thread only.
//
// A feed asks for all its pictures as its cards are made. At most
// kRequestsPerHost requests of a host are in flight; the rest wait in order,
// a picture whose widget is painted in view goes to the front, and one whose
// widgets are gone or want another picture by then is never fetched.
class ImageLoader {
public:
    static constexpr qint64 kDefaultCacheBytes = 1073741824;  // 1 GiB
    // As many as the network access manager opens connections to one host.
    static constexpr int kRequestsPerHost = 6;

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
    // A reply that fails at once for an address other than https.
    QNetworkReply* GetImage(const QString& url, const QSize& size);

    // An empty size stands for the widget's current size (the icon size of a button).
    void LoadImage(QLabel* label, QString url, bool round, const QSize& size = QSize());
    void LoadRoundedImage(QLabel* label, QString url, int radius, const QSize& size = QSize());
    void LoadButtonIcon(QAbstractButton* button, QString url, bool round, const QSize& size = QSize());
    void LoadScaledImage(QLabel* label, const QString& url);

    // Ends the loads, sent or waiting, as the process is about to end
    // (EndRepliesInFlight). Pictures asked for afterwards are not fetched.
    void EndLoads();

    QNetworkDiskCache* disk_cache() const { return disk_cache_; }
    // Requests waiting, requests and decodes in flight.
    int PendingRequestCount() const { return queued_.size() + pending_.size() + decodes_; }

private:
    struct Load {
        QPointer<QLabel> label;
        QPointer<QAbstractButton> button;
        QString request_url;
        QString key;
        ImageShaping shaping;
        quint64 ticket = 0;
    };

    static Load PlainOrRound(bool round, const QString& request_url, const QSize& size);
    // What the per-host bound counts by.
    static QString HostOf(const QUrl& url);
    void Start(Load load);
    // Sends the request for these loads.
    void Send(const QString& request_url, const QVector<Load>& loads);
    // Sends what waits for the host while it has room.
    void SendWaiting(const QString& host);
    // Moves a waiting request to the front of its host's queue.
    void Promote(const QString& request_url);
    void Finish(QNetworkReply* reply);
    void Decode(const QByteArray& data, const QVector<Load>& loads);
    // True when the load's widget still exists and this is its latest load.
    bool IsCurrent(const Load& load) const;
    // Shows the pixmap in the widget of a current load, which then waits no more.
    void Show(const Load& load, const QPixmap& pixmap);
    static QWidget* Widget(const Load& load);

    QNetworkAccessManager* network_access_manager_ = nullptr;
    QNetworkDiskCache* disk_cache_ = nullptr;
    // The reply in flight for each request URL, and the loads waiting for it.
    QHash<QString, QNetworkReply*> pending_;
    QHash<QNetworkReply*, QVector<Load>> waiting_;
    // Per host the requests not sent yet, in the order they go; the loads
    // each one will serve; the requests in flight.
    QHash<QString, QVector<QString>> queue_;
    QHash<QString, QVector<Load>> queued_;
    QHash<QString, int> in_flight_;
    // The latest load of each widget that still waits (0 once it showed); the
    // entry goes with the widget.
    QHash<const QObject*, quint64> current_;
    quint64 next_ticket_ = 0;
    int decodes_ = 0;
    bool ended_ = false;
};
