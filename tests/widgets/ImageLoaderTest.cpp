/*
 * Tests a picture loader against a fake server. Put and PutSlow register a picture and return its
 * address, a load is started on a label or button, and the test waits until the picture shows or
 * the pending count falls to zero. Pixels, caches and request counts are then compared. The
 * server, the shared loader and its disk cache outlive single tests, so pictures need names of
 * their own. The working directory must be set before ImageLoader::instance() is first used,
 * because the cache folder follows from it.
 */
#include "ImageLoaderTest.h"

#include "FakePlatform.h"
#include "TestEnvironment.h"
#include "common/ServerSettings.h"
#include "widgets/image/ImageLoader.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPixmapCache>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace {

// A real PNG made with QImage: a coloured square, or noise that compresses badly.
QByteArray Png(const QSize& size, const QColor& color, bool noise = false)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    if (noise) {
        // The seed follows from width and red, so a rerun gives the same bytes while another red
        // gives another picture: 128 wide gives 3968 for red 0 and 3988 for red 20.
        QRandomGenerator random(size.width() * 31 + color.red());
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                // The random low 24 bits make the colour. The top byte is forced to 0xFF, as
                // Format_RGB32 expects of its pixels.
                image.setPixel(x, y, random.generate() | 0xFF000000u);
            }
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A real PNG of 20000 x 20000 one-bit pixels, all black: its rows of zeros
// deflate to some 50 KB. Made by hand with zlib, since decoding or drawing
// such an image is what must not happen.
QByteArray HugePng(int side)
{
    // Builds one PNG chunk: length, four-letter type, data, checksum. QDataStream writes
    // big-endian by default, which is the byte order PNG uses. An empty chunk such as IEND comes
    // to 4 + 4 + 4 = 12 bytes.
    const auto chunk = [](const char* type, const QByteArray& data) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // The length counts the data alone, while the checksum further down covers type and data
        // together.
        out << quint32(data.size());
        const QByteArray body = QByteArray(type, 4) + data;
        // Written raw, because streaming a QByteArray with << would put an extra length in front
        // of it.
        out.writeRawData(body.constData(), body.size());
        out << quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size())));
        return bytes;
    };
    QByteArray header;
    QDataStream ihdr(&header, QIODevice::WriteOnly);
    // Width and height, then bit depth 1, greyscale, and the standard compression, filter and no
    // interlacing: 13 bytes in all, the fixed size of this header.
    ihdr << quint32(side) << quint32(side) << quint8(1) << quint8(0) << quint8(0) << quint8(0) << quint8(0);
    // Each row is one filter byte plus its pixels at eight to a byte, rounded up. For a side of
    // 20000 that is 1 + 2500 = 2501 bytes a row and 50020000 bytes in total. Zero means both "no
    // filter" and black. The cast keeps the product from being computed in int for larger sides.
    const QByteArray raw(qsizetype(side) * (1 + (side + 7) / 8), '\0');
    // compressBound gives the worst case, so the output fits. compress2 then puts the true length
    // into packed_size, and the buffer is cut to it before it becomes a chunk.
    QByteArray packed(int(compressBound(uLong(raw.size()))), '\0');
    uLongf packed_size = uLongf(packed.size());
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
              reinterpret_cast<const Bytef*>(raw.constData()), uLong(raw.size()), 9);
    packed.resize(int(packed_size));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", packed) +
           chunk("IEND", QByteArray());
}

// True for any pixmap, a placeholder included, so it tells of a finished load only on a label that
// started out empty.
bool Shows(QLabel* label)
{
    return !label->pixmap(Qt::ReturnByValue).isNull();
}

// Goes through subfolders too, since QNetworkDiskCache spreads its files over nested folders. A
// folder that doesn't exist counts as 0.
qint64 FolderBytes(const QString& folder)
{
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

}  // namespace

// Both are defined here, where FakePlatform is a complete type, as a smart pointer needs in order
// to delete it.
ImageLoaderTest::ImageLoaderTest() = default;
ImageLoaderTest::~ImageLoaderTest() = default;

void ImageLoaderTest::initTestCase()
{
    platform_ = std::make_unique<vltest::FakePlatform>();
    QVERIFY(platform_->Start());
    ServerSettings::Reload();
    QVERIFY(ServerSettings::instance().InstallCaCertificates());
    // The loader's "cache" lies under the working directory at its creation.
    work_dir_ = vltest::SandboxEnvironment::Current()->Root() + QStringLiteral("/imageloader-work");
    QVERIFY(QDir().mkpath(work_dir_));
    QVERIFY(QDir::setCurrent(work_dir_));
    // QNetworkDiskCache makes its folder absolute and ends it with a slash, hence the slash added
    // to the expected path.
    QCOMPARE(ImageLoader::instance()->disk_cache()->cacheDirectory(),
             QDir(work_dir_).absoluteFilePath(QStringLiteral("cache")) + QLatin1Char('/'));
    // 1024 * 1024 * 1024 bytes, or 1 GiB.
    QCOMPARE(ImageLoader::instance()->disk_cache()->maximumCacheSize(), qint64(1073741824));
}

void ImageLoaderTest::cleanupTestCase()
{
    platform_.reset();
}

void ImageLoaderTest::init()
{
    // Runs before each test and each data row. Without it a pixmap from an earlier row could
    // answer with no request, and the request counts would not start from zero. The disk cache is
    // left as it is.
    QPixmapCache::clear();
    platform_->ClearRequests();
}

// Registers the bytes under the folder the tests share and returns the full address, ready to hand
// to the loader.
QString ImageLoaderTest::Put(const QString& name, const QByteArray& bytes, const QString& type)
{
    platform_->PutFile(QStringLiteral("/files/images/") + name, bytes, type);
    return platform_->Origin() + QStringLiteral("/files/images/") + name;
}

int ImageLoaderTest::RequestsFor(const QString& path) const
{
    int count = 0;
    for (const vltest::ReceivedRequest& request : platform_->Requests()) {
        // Compares the path alone. The image view sits in the query, so requests for the same
        // picture in different sizes are counted together.
        if (request.path == QStringLiteral("/files/images/") + path) {
            ++count;
        }
    }
    return count;
}

// Like Put, but with a fixed 24 x 24 picture held back for delay_ms. With 0 the server adds no
// wait, which suits pictures meant to wait in the loader's queue instead.
QString ImageLoaderTest::PutSlow(const QString& name, int delay_ms)
{
    platform_->SetReply(QStringLiteral("GET"), QStringLiteral("/files/images/") + name, 200,
                        Png(QSize(24, 24), QColor(0x21, 0x6A, 0xE9)),
                        {{QStringLiteral("Content-Type"), QStringLiteral("image/png")}}, delay_ms);
    return platform_->Origin() + QStringLiteral("/files/images/") + name;
}

void ImageLoaderTest::RequestsImageViewOfWidgetSize_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QSize>("widget");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QString>("query");
    // An empty QSize() in the "asked" column leaves the size to the widget, so this row expects 64
    // x 48 and the next one, with 120 x 90 given, expects that instead.
    QTest::newRow("plain, label size") << "plain" << QSize(64, 48) << QSize() << "imageView2/1/w/64/h/48";
    QTest::newRow("plain, given size")
        << "plain" << QSize(64, 48) << QSize(120, 90) << "imageView2/1/w/120/h/90";
    QTest::newRow("round portrait") << "round" << QSize(40, 40) << QSize() << "imageView2/1/w/40/h/40";
    QTest::newRow("rounded corners") << "rounded" << QSize(80, 60) << QSize() << "imageView2/1/w/80/h/60";
    // The 100 x 100 is not applied to the button. The test sets an icon size of 32 x 32, and that
    // is what the query must carry.
    QTest::newRow("button icon size") << "button" << QSize(100, 100) << QSize() << "imageView2/1/w/32/h/32";
    QTest::newRow("button given size")
        << "button" << QSize(100, 100) << QSize(24, 24) << "imageView2/1/w/24/h/24";
    // Asks for the full image and so has no query at all, like the unsized get below.
    QTest::newRow("scaled full image") << "scaled" << QSize(300, 100) << QSize() << "";
    QTest::newRow("get image sized") << "get" << QSize() << QSize(16, 9) << "imageView2/1/w/16/h/9";
    QTest::newRow("get image unsized") << "get" << QSize() << QSize() << "";
}

void ImageLoaderTest::RequestsImageViewOfWidgetSize()
{
    QFETCH(QString, operation);
    QFETCH(QSize, widget);
    QFETCH(QSize, asked);
    QFETCH(QString, query);

    // Makes a file name from the row's tag, "round portrait" giving "round-portrait.png". With a
    // name per row, no row is answered by what another one left in a cache.
    const QString name =
        QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')) +
        QStringLiteral(".png");
    const QSize served(200, 100);
    const QString url = Put(name, Png(served, QColor(0x21, 0x6A, 0xE9)));
    ImageLoader* loader = ImageLoader::instance();

    QLabel label;
    label.resize(widget);
    QPushButton button;
    button.setIconSize(QSize(32, 32));
    if (operation == QLatin1String("get")) {
        // The caller owns the reply, hence the unique_ptr. The spy is connected before the event
        // loop runs again, so it doesn't miss the signal.
        std::unique_ptr<QNetworkReply> reply(loader->GetImage(url, asked));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        QVERIFY(finished.wait(20000));
        QVERIFY(!QImage::fromData(reply->readAll()).isNull());
    } else if (operation == QLatin1String("plain")) {
        loader->LoadImage(&label, url, false, asked);
    } else if (operation == QLatin1String("round")) {
        loader->LoadImage(&label, url, true, asked);
    } else if (operation == QLatin1String("rounded")) {
        loader->LoadRoundedImage(&label, url, 12, asked);
    } else if (operation == QLatin1String("button")) {
        loader->LoadButtonIcon(&button, url, false, asked);
    } else if (operation == QLatin1String("scaled")) {
        loader->LoadScaledImage(&label, url);
    }

    if (operation == QLatin1String("button")) {
        QTRY_VERIFY_WITH_TIMEOUT(!button.icon().isNull(), 20000);
    } else if (operation != QLatin1String("get")) {
        QTRY_VERIFY_WITH_TIMEOUT(Shows(&label), 20000);
    }
    QCOMPARE(RequestsFor(name), 1);
    // The count just checked guarantees an entry for last(), and that it belongs to this row.
    QCOMPARE(platform_->Requests().last().raw_query, query);

    const QImage shown = label.pixmap(Qt::ReturnByValue).toImage();
    // The server here ignores the image view and sends the whole 200 x 100
    // image; it is decoded no larger than the view asked for, cropped to it
    // as the storage service would.
    const QSize view = asked.isEmpty() ? widget : asked;
    if (operation == QLatin1String("round") || operation == QLatin1String("rounded")) {
        // Clipped: the corners are transparent, the middle is the image.
        QCOMPARE(shown.size(), view);
        // Alpha 0 in the corner shows that the clip was applied. The middle can be compared
        // exactly, since PNG is lossless and the source is a single colour.
        QCOMPARE(qAlpha(shown.pixel(0, 0)), 0);
        QCOMPARE(QColor(shown.pixel(view.width() / 2, view.height() / 2)), QColor(0x21, 0x6A, 0xE9));
    } else if (operation == QLatin1String("scaled")) {
        // The whole image, kept in proportion inside the label.
        QCOMPARE(shown.size(), QSize(200, 100));
    } else if (operation == QLatin1String("plain")) {
        QCOMPARE(shown.size(), view);
        QCOMPARE(qAlpha(shown.pixel(0, 0)), 255);
    }
}

void ImageLoaderTest::OneRequestPerUrlInFlight_data()
{
    QTest::addColumn<bool>("first_round");
    QTest::addColumn<bool>("second_round");
    QTest::newRow("same shape") << false << false;
    // One download has to serve two shapes here, so shaping must happen per widget and not per
    // request.
    QTest::newRow("round and plain") << true << false;
}

void ImageLoaderTest::OneRequestPerUrlInFlight()
{
    QFETCH(bool, first_round);
    QFETCH(bool, second_round);

    const QString name = QStringLiteral("shared-%1-%2.png").arg(first_round).arg(second_round);
    const QString url = Put(name, Png(QSize(48, 48), QColor(0xBA, 0x29, 0x3B)));
    // Held back by the server so both loads meet one request in flight.
    platform_->SetReply(QStringLiteral("GET"), QStringLiteral("/files/images/") + name, 200,
                        Png(QSize(48, 48), QColor(0xBA, 0x29, 0x3B)),
                        {{QStringLiteral("Content-Type"), QStringLiteral("image/png")}}, 400);
    QLabel first;
    QLabel second;
    first.resize(48, 48);
    second.resize(48, 48);
    ImageLoader::instance()->LoadImage(&first, url, first_round);
    ImageLoader::instance()->LoadImage(&second, url, second_round);
    // No event loop has run between the two loads, so neither can have finished. A count of 1
    // means the second one joined the first request.
    QCOMPARE(ImageLoader::instance()->PendingRequestCount(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(Shows(&first) && Shows(&second), 20000);
    QCOMPARE(RequestsFor(name), 1);
    // The corner pixel tells the shapes apart: transparent for a round picture, opaque for a plain
    // one.
    QCOMPARE(qAlpha(first.pixmap(Qt::ReturnByValue).toImage().pixel(0, 0)), first_round ? 0 : 255);
    QCOMPARE(qAlpha(second.pixmap(Qt::ReturnByValue).toImage().pixel(0, 0)), second_round ? 0 : 255);
    QCOMPARE(ImageLoader::instance()->PendingRequestCount(), 0);
}

void ImageLoaderTest::DestroyedLabelIsNeverTouched()
{
    const QString name = QStringLiteral("gone.png");
    const QString url = Put(name, Png(QSize(30, 30), Qt::darkGreen));
    platform_->SetReply(QStringLiteral("GET"), QStringLiteral("/files/images/") + name, 200,
                        Png(QSize(30, 30), Qt::darkGreen),
                        {{QStringLiteral("Content-Type"), QStringLiteral("image/png")}}, 300);
    auto* label = new QLabel;
    label->resize(30, 30);
    ImageLoader::instance()->LoadImage(label, url, true);
    // Deleted while the server still holds the answer back. The reply must find the label gone
    // instead of writing through a dangling pointer.
    delete label;
    QTRY_COMPARE_WITH_TIMEOUT(ImageLoader::instance()->PendingRequestCount(), 0, 20000);
    // The shaped image still entered the pixmap cache.
    QPixmap cached;
    // The key is the image view address plus a suffix for the shape. A plain picture has no
    // suffix, so changing the key format means changing these tests too.
    QVERIFY(QPixmapCache::find(ImageLoader::ImageViewUrl(url, QSize(30, 30)) + QStringLiteral("/round/"),
                               &cached));
    QCOMPARE(cached.size(), QSize(30, 30));
}

void ImageLoaderTest::PixmapCacheAnswersWithoutRequest()
{
    const QString name = QStringLiteral("twice.png");
    const QString url = Put(name, Png(QSize(20, 20), Qt::magenta));
    QLabel first;
    first.resize(20, 20);
    ImageLoader::instance()->LoadImage(&first, url, false);
    QTRY_VERIFY_WITH_TIMEOUT(Shows(&first), 20000);
    QLabel second;
    // The same size as the first label, because the size is part of the address and so of the
    // cache key. Another size would be another picture.
    second.resize(20, 20);
    ImageLoader::instance()->LoadImage(&second, url, false);
    // At once, from the pixmap cache.
    QVERIFY(Shows(&second));
    QCOMPARE(RequestsFor(name), 1);
}

void ImageLoaderTest::BadDownloadLeavesPlaceholder_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("not found") << 404 << QByteArray("{\"error\":\"no such file\"}");
    // The body is a valid picture, so the status alone has to turn it away.
    QTest::newRow("server error") << 500 << Png(QSize(10, 10), Qt::red);
    QTest::newRow("corrupt body") << 200 << QByteArray("this is not an image at all");
    // The first 200 bytes keep the PNG header and lose most of the pixels, so the format is
    // recognised and the failure comes in decoding. Noise makes sure there is far more than 200
    // bytes to cut.
    QTest::newRow("truncated png") << 200 << Png(QSize(64, 64), Qt::blue, true).left(200);
}

void ImageLoaderTest::BadDownloadLeavesPlaceholder()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    const QString name =
        QStringLiteral("bad-%1.png")
            .arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
    platform_->SetReply(QStringLiteral("GET"), QStringLiteral("/files/images/") + name, status, body,
                        {{QStringLiteral("Content-Type"), QStringLiteral("image/png")}});
    const QString url = platform_->Origin() + QStringLiteral("/files/images/") + name;

    QPixmap placeholder(32, 32);
    placeholder.fill(Qt::lightGray);
    QLabel label;
    label.resize(32, 32);
    label.setPixmap(placeholder);
    QPushButton button;
    const QIcon icon(placeholder);
    button.setIcon(icon);
    ImageLoader::instance()->LoadImage(&label, url, true);
    // Given the label's size so that both loads have the same address. The single request expected
    // below shows that they share it and that a failure isn't tried again.
    ImageLoader::instance()->LoadButtonIcon(&button, url, false, QSize(32, 32));
    QTRY_COMPARE_WITH_TIMEOUT(ImageLoader::instance()->PendingRequestCount(), 0, 20000);
    QCOMPARE(RequestsFor(name), 1);
    QCOMPARE(label.pixmap(Qt::ReturnByValue).toImage(), placeholder.toImage());
    // An equal cache key means the very same icon is still set, not a fresh one that looks alike.
    QCOMPARE(button.icon().cacheKey(), icon.cacheKey());
}

void ImageLoaderTest::CacheKeepsToItsBound()
{
    // 307200 bytes. One noise picture holds 128 * 128 * 3 = 49152 bytes of colour that hardly
    // shrink, so twelve come to about 589824 and the cache has to throw some out.
    const qint64 bound = 300 * 1024;
    const QString folder = work_dir_ + QStringLiteral("/bounded-cache");
    // A loader with its own folder and limit, so filling it up leaves the shared loader's cache
    // alone.
    ImageLoader loader(folder, bound);
    QCOMPARE(loader.disk_cache()->maximumCacheSize(), bound);

    // About 49 KB each, so twelve of them overflow the bound twice.
    QStringList urls;
    for (int i = 0; i < 12; ++i) {
        urls << Put(QStringLiteral("noise-%1.png").arg(i), Png(QSize(128, 128), QColor(i * 20, 0, 0), true));
    }
    for (const QString& url : urls) {
        QLabel label;
        label.resize(128, 128);
        loader.LoadImage(&label, url, false);
        // Waiting for each picture before asking for the next keeps their ages in a known order,
        // which the check for newest and oldest relies on.
        QTRY_VERIFY_WITH_TIMEOUT(Shows(&label), 20000);
        QVERIFY(loader.disk_cache()->cacheSize() <= bound);
    }
    // cacheSize() is the cache's own tally. This adds up the files that are really on disk.
    QVERIFY(FolderBytes(folder) <= bound);
    // The newest stayed, the oldest made room.
    QVERIFY(loader.disk_cache()
                ->metaData(QUrl(ImageLoader::ImageViewUrl(urls.last(), QSize(128, 128))))
                .isValid());
    QVERIFY(!loader.disk_cache()
                 ->metaData(QUrl(ImageLoader::ImageViewUrl(urls.first(), QSize(128, 128))))
                 .isValid());
}

void ImageLoaderTest::SecondStartShowsImageFromDiskCache()
{
    const QString name = QStringLiteral("portrait.png");
    const QString url = Put(name, QByteArray());
    // As the storage service answers: a long-lived, cacheable image.
    platform_->SetReply(QStringLiteral("GET"), QStringLiteral("/files/images/") + name, 200,
                        Png(QSize(64, 64), QColor(0x52, 0x6C, 0x98)),
                        {{QStringLiteral("Content-Type"), QStringLiteral("image/png")},
                         {QStringLiteral("Cache-Control"), QStringLiteral("public, max-age=31536000")},
                         {QStringLiteral("Last-Modified"), QStringLiteral("Mon, 04 Mar 2024 08:00:00 GMT")},
                         {QStringLiteral("ETag"), QStringLiteral("\"Fh8xVqod2MQ1mocfI4S4KpRL6D98\"")}});
    {
        QLabel label;
        label.resize(64, 64);
        ImageLoader::instance()->LoadImage(&label, url, true);
        QTRY_VERIFY_WITH_TIMEOUT(Shows(&label), 20000);
    }
    QTRY_VERIFY(FolderBytes(work_dir_ + QStringLiteral("/cache")) > 0);

    // Next start: the server is gone, nothing is in memory, a new loader
    // over the same folder.
    platform_->Stop();
    QPixmapCache::clear();
    // Made without arguments, so it takes the "cache" folder under the current directory, which
    // initTestCase set and which the shared loader uses too.
    ImageLoader next_start;
    QLabel label;
    label.resize(64, 64);
    next_start.LoadImage(&label, url, true);
    QTRY_VERIFY_WITH_TIMEOUT(Shows(&label), 20000);
    const QImage shown = label.pixmap(Qt::ReturnByValue).toImage();
    QCOMPARE(QColor(shown.pixel(32, 32)), QColor(0x52, 0x6C, 0x98));
    // The pixmap cache was emptied, so the round shape had to be cut again from the picture on
    // disk.
    QCOMPARE(qAlpha(shown.pixel(0, 0)), 0);

    // What was never cached stays a placeholder.
    QLabel other;
    other.resize(64, 64);
    next_start.LoadImage(&other, platform_->Origin() + QStringLiteral("/files/images/never.png"), false);
    // Zero pending means that the load has ended, here by failing, so the empty label is a final
    // state and not one still waiting.
    QTRY_COMPARE_WITH_TIMEOUT(next_start.PendingRequestCount(), 0, 20000);
    QVERIFY(!Shows(&other));
    // The tests after this one use the same server, so it has to come back.
    QVERIFY(platform_->Restart());
}

void ImageLoaderTest::NeverReachesObjectAtReusedAddress_data()
{
    QTest::addColumn<bool>("button_after");
    QTest::newRow("a label after a label") << false;
    QTest::newRow("a button after a label") << true;
}

void ImageLoaderTest::NeverReachesObjectAtReusedAddress()
{
    QFETCH(bool, button_after);
    const QString tag = button_after ? QStringLiteral("button") : QStringLiteral("label");
    const QString old_name = QStringLiteral("reused-old-") + tag + QStringLiteral(".png");
    const QString new_name = QStringLiteral("reused-new-") + tag + QStringLiteral(".png");
    const QString old_url = Put(old_name, QByteArray());
    const QString new_url = Put(new_name, QByteArray());
    const QMap<QString, QString> png{{QStringLiteral("Content-Type"), QStringLiteral("image/png")}};
    // The old load answers while the new object still waits for its own.
    platform_->SetReply(QStringLiteral("GET"), QStringLiteral("/files/images/") + old_name, 200,
                        Png(QSize(32, 32), Qt::red), png, 200);
    platform_->SetReply(QStringLiteral("GET"), QStringLiteral("/files/images/") + new_name, 200,
                        Png(QSize(32, 32), Qt::blue), png, 900);

    // The new object is made where the old one was, as the allocator does
    // when a list rebuilds its rows.
    alignas(std::max_align_t) unsigned char place[std::max(sizeof(QLabel), sizeof(QPushButton))];
    auto* old_label = new (place) QLabel;
    old_label->resize(32, 32);
    ImageLoader::instance()->LoadImage(old_label, old_url, false);
    // Called by hand because the storage didn't come from plain new. It ends the label while its
    // load is still in flight.
    old_label->~QLabel();

    QLabel* new_label = nullptr;
    QPushButton* new_button = nullptr;
    if (button_after) {
        new_button = new (place) QPushButton;
        QCOMPARE(static_cast<void*>(new_button), static_cast<void*>(place));
        ImageLoader::instance()->LoadButtonIcon(new_button, new_url, false, QSize(32, 32));
    } else {
        new_label = new (place) QLabel;
        new_label->resize(32, 32);
        ImageLoader::instance()->LoadImage(new_label, new_url, false);
    }
    const auto shown = [&] {
        return button_after ? new_button->icon().pixmap(32, 32).toImage()
                            : new_label->pixmap(Qt::ReturnByValue).toImage();
    };
    // Makes sure that the old request really reached the server. Without it the test could pass
    // with no late answer to guard against.
    QTRY_COMPARE_WITH_TIMEOUT(RequestsFor(old_name), 1, 20000);
    // By now both answers, the red one due after 200 ms and the blue one after 900 ms, have been
    // dealt with, so nothing can change the picture after the check.
    QTRY_COMPARE_WITH_TIMEOUT(ImageLoader::instance()->PendingRequestCount(), 0, 20000);
    // Its own image, never the one of the object that was there before.
    QCOMPARE(QColor(shown().pixel(16, 16)), QColor(Qt::blue));
    // The widget must be destroyed before its storage goes out of scope, and by its own type.
    if (button_after)
        new_button->~QPushButton();
    else
        new_label->~QLabel();
}

void ImageLoaderTest::LatestLoadOfWidgetWins()
{
    const QMap<QString, QString> png{{QStringLiteral("Content-Type"), QStringLiteral("image/png")}};
    const QString old_url = Put(QStringLiteral("portrait-before.png"), QByteArray());
    const QString new_url = Put(QStringLiteral("portrait-after.png"), QByteArray());
    // The portrait changed: the earlier address answers first.
    platform_->SetReply(QStringLiteral("GET"), QStringLiteral("/files/images/portrait-before.png"), 200,
                        Png(QSize(40, 40), Qt::red), png, 100);
    platform_->SetReply(QStringLiteral("GET"), QStringLiteral("/files/images/portrait-after.png"), 200,
                        Png(QSize(40, 40), Qt::green), png, 800);
    QLabel label;
    label.resize(40, 40);
    // The two loads follow each other without the event loop between them. Red is due after 100 ms
    // and green after 800, and the check waits until neither is pending.
    ImageLoader::instance()->LoadImage(&label, old_url, false);
    ImageLoader::instance()->LoadImage(&label, new_url, false);
    QTRY_COMPARE_WITH_TIMEOUT(ImageLoader::instance()->PendingRequestCount(), 0, 20000);
    QCOMPARE(QColor(label.pixmap(Qt::ReturnByValue).toImage().pixel(20, 20)), QColor(Qt::green));

    // A later load answered by the pixmap cache wins over one still in flight.
    platform_->SetReply(QStringLiteral("GET"), QStringLiteral("/files/images/portrait-before.png"), 200,
                        Png(QSize(40, 40), Qt::red), png, 300);
    // Takes out just the old picture, so red needs the network again while green stays in memory.
    // Green is then set at once and red is due 300 ms later: a loader in which the last answer
    // wins would end on red.
    QPixmapCache::remove(ImageLoader::ImageViewUrl(old_url, QSize(40, 40)));
    ImageLoader::instance()->LoadImage(&label, old_url, false);
    ImageLoader::instance()->LoadImage(&label, new_url, false);
    QTRY_COMPARE_WITH_TIMEOUT(ImageLoader::instance()->PendingRequestCount(), 0, 20000);
    QCOMPARE(QColor(label.pixmap(Qt::ReturnByValue).toImage().pixel(20, 20)), QColor(Qt::green));
}

void ImageLoaderTest::HugeImageIsRefusedFromItsHeader()
{
    const QByteArray huge = HugePng(20000);
    // 50020000 bytes of rows shrink to less than 102400, so the size of the download gives no hint
    // of the size of the picture. The true figure is printed on failure.
    QVERIFY2(huge.size() < 100 * 1024, qPrintable(QString::number(huge.size())));
    // A real PNG: its header tells the size without decoding.
    QBuffer buffer(const_cast<QByteArray*>(&huge));
    QCOMPARE(QImageReader(&buffer).size(), QSize(20000, 20000));
    const QString url = Put(QStringLiteral("huge.png"), huge);

    QPixmap placeholder(40, 40);
    placeholder.fill(Qt::lightGray);
    QLabel label;
    label.resize(40, 40);
    label.setPixmap(placeholder);
    // Decoded at four bytes a pixel this picture would take 20000 * 20000 * 4 = 1600000000 bytes,
    // for a label of 40 x 40.
    ImageLoader::instance()->LoadImage(&label, url, true);
    QTRY_COMPARE_WITH_TIMEOUT(ImageLoader::instance()->PendingRequestCount(), 0, 20000);
    // The picture was requested, so it is the downloaded data that gets refused and not the
    // address.
    QCOMPARE(RequestsFor(QStringLiteral("huge.png")), 1);
    QCOMPARE(label.pixmap(Qt::ReturnByValue).toImage(), placeholder.toImage());
    QPixmap cached;
    // A refused picture must leave no pixmap behind, or the next load would be answered with it.
    QVERIFY(!QPixmapCache::find(ImageLoader::ImageViewUrl(url, QSize(40, 40)) + QStringLiteral("/round/"),
                                &cached));
}

void ImageLoaderTest::OnlyHttpsAddressesLoad_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::newRow("local file") << "file";
    QTest::newRow("plain http") << "http";
}

void ImageLoaderTest::OnlyHttpsAddressesLoad()
{
    QFETCH(QString, scheme);
    QString url;
    if (scheme == QLatin1String("file")) {
        // A readable, valid picture on disk, so nothing but the scheme can be the reason for
        // refusing it.
        const QString path = work_dir_ + QStringLiteral("/local.png");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Png(QSize(20, 20), Qt::yellow));
        file.close();
        url = QUrl::fromLocalFile(path).toString();
    } else {
        url = Put(QStringLiteral("plain.png"), Png(QSize(20, 20), Qt::yellow));
        // Same host, port and path as the registered picture, with only the scheme changed.
        url.replace(QStringLiteral("https://"), QStringLiteral("http://"));
    }
    QLabel label;
    label.resize(20, 20);
    ImageLoader::instance()->LoadImage(&label, url, false);
    ImageLoader::instance()->LoadScaledImage(&label, url);
    std::unique_ptr<QNetworkReply> reply(ImageLoader::instance()->GetImage(url, QSize()));
    // The spy is connected after GetImage has returned, so a refusal too has to report finished
    // later, from the event loop, and not during the call.
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    QVERIFY(finished.wait(20000));
    QVERIFY(reply->error() != QNetworkReply::NoError);
    QVERIFY(reply->readAll().isEmpty());
    // A refused address must not be counted as pending, or code waiting for zero would wait
    // forever.
    QCOMPARE(ImageLoader::instance()->PendingRequestCount(), 0);
    QVERIFY(!Shows(&label));
    QCOMPARE(RequestsFor(QStringLiteral("plain.png")), 0);
}

void ImageLoaderTest::PicturesInViewGoFirst()
{
    // A feed's worth of pictures asked for at once: six fill the host's
    // connections (the first of them frees its own early), thirteen made
    // earlier wait unseen, and the last is shown in a window.
    ImageLoader loader(work_dir_ + QStringLiteral("/in-view-cache"));
    QWidget window;
    auto* seen = new QLabel(&window);
    seen->resize(24, 24);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // With six connections to a host this makes 6 + 13 + 1 = 20 pictures in all.
    constexpr int kUnseen = 13;
    std::vector<std::unique_ptr<QLabel>> labels;
    for (int i = 0; i < ImageLoader::kRequestsPerHost + kUnseen; ++i) {
        // Picture 0 is held for 3 seconds and pictures 1 to 5 for 6 seconds, so exactly one
        // connection frees first. The rest get no delay, since the queue is what holds them back.
        const int delay_ms = i == 0 ? 3000 : i < ImageLoader::kRequestsPerHost ? 6000 : 0;
        // These labels have no parent and are not shown, so they don't get painted and the loader
        // can't take them to be in view.
        labels.push_back(std::make_unique<QLabel>());
        labels.back()->resize(24, 24);
        loader.LoadImage(labels.back().get(), PutSlow(QStringLiteral("feed-%1.png").arg(i), delay_ms), false);
    }
    loader.LoadImage(seen, PutSlow(QStringLiteral("feed-seen.png"), 0), false);
    QCOMPARE(loader.PendingRequestCount(), ImageLoader::kRequestsPerHost + kUnseen + 1);
    // Painted in view while it waits.
    seen->update();
    // The wait also runs the event loop, which lets the label be painted. The count rests at six,
    // as the earliest answer is 3 seconds away.
    QTRY_COMPARE_WITH_TIMEOUT(platform_->Requests().size(), ImageLoader::kRequestsPerHost, 20000);

    // The first connection that frees takes the picture in view.
    QTRY_VERIFY_WITH_TIMEOUT(Shows(seen), 20000);
    const QList<vltest::ReceivedRequest> requests = platform_->Requests();
    QVERIFY(requests.size() > ImageLoader::kRequestsPerHost);
    // Requests are listed as they arrived, so index 6 is the seventh. Served first come, first
    // served, that place would go to feed-6.png, and feed-seen.png would come last.
    QCOMPARE(requests.at(ImageLoader::kRequestsPerHost).path, QStringLiteral("/files/images/feed-seen.png"));
    // The unseen ones come all the same, each asked once.
    QTRY_COMPARE_WITH_TIMEOUT(loader.PendingRequestCount(), 0, 20000);
    for (const std::unique_ptr<QLabel>& label : labels)
        QVERIFY(Shows(label.get()));
    // Being passed over must not lead to a picture being asked for twice, so the total stays at
    // 20.
    QCOMPARE(platform_->Requests().size(), ImageLoader::kRequestsPerHost + kUnseen + 1);
}

void ImageLoaderTest::PicturesOfGoneWidgetsAreNeverFetched()
{
    // A circle left before its feed's pictures came: what still waits for
    // the connections is not fetched for nobody.
    ImageLoader loader(work_dir_ + QStringLiteral("/gone-cache"));
    std::vector<std::unique_ptr<QLabel>> busy;
    for (int i = 0; i < ImageLoader::kRequestsPerHost; ++i) {
        busy.push_back(std::make_unique<QLabel>());
        busy.back()->resize(24, 24);
        // Fills the host's connections for 1.5 seconds, so the loads started below have to wait in
        // the queue.
        loader.LoadImage(busy.back().get(), PutSlow(QStringLiteral("busy-%1.png").arg(i), 1500), false);
    }
    auto gone = std::make_unique<QLabel>();
    gone->resize(24, 24);
    loader.LoadImage(gone.get(), PutSlow(QStringLiteral("gone-widget.png"), 0), false);
    // Asked again for another picture before its turn: the first is not wanted.
    QLabel changed;
    changed.resize(24, 24);
    loader.LoadImage(&changed, PutSlow(QStringLiteral("changed-before.png"), 0), false);
    // The label now wants this picture, which leaves the one before it in the queue with no taker.
    loader.LoadImage(&changed, PutSlow(QStringLiteral("changed-after.png"), 0), false);
    QLabel kept;
    kept.resize(24, 24);
    loader.LoadImage(&kept, PutSlow(QStringLiteral("kept.png"), 0), false);
    // Destroyed before the event loop has run, while its picture still waits. A request already
    // sent is treated differently: DestroyedLabelIsNeverTouched expects that one to finish and
    // fill the pixmap cache.
    gone.reset();

    QTRY_COMPARE_WITH_TIMEOUT(loader.PendingRequestCount(), 0, 20000);
    QVERIFY(Shows(&kept) && Shows(&changed));
    // The wanted pictures are fetched once and the two without a taker are not fetched, so
    // dropping entries must not disturb their neighbours in the queue.
    QCOMPARE(RequestsFor(QStringLiteral("kept.png")), 1);
    QCOMPARE(RequestsFor(QStringLiteral("changed-after.png")), 1);
    QCOMPARE(RequestsFor(QStringLiteral("changed-before.png")), 0);
    QCOMPARE(RequestsFor(QStringLiteral("gone-widget.png")), 0);
}

void ImageLoaderTest::EndedLoaderLetsGoOfEveryLoad()
{
    // The end of the process: the host's connections busy, one picture
    // waiting for them.
    ImageLoader loader(work_dir_ + QStringLiteral("/ended-cache"));
    std::vector<std::unique_ptr<QLabel>> labels;
    // The <= is deliberate: with six connections it starts seven loads, one more than can be sent.
    for (int i = 0; i <= ImageLoader::kRequestsPerHost; ++i) {
        labels.push_back(std::make_unique<QLabel>());
        labels.back()->resize(24, 24);
        loader.LoadImage(labels.back().get(), PutSlow(QStringLiteral("ended-%1.png").arg(i), 1500), false);
    }
    // Waits until the sent requests have reached the server, so that EndLoads meets both kinds of
    // load: six in flight and one in the queue.
    QTRY_COMPARE_WITH_TIMEOUT(platform_->Requests().size(), ImageLoader::kRequestsPerHost, 20000);

    loader.EndLoads();
    // Checked with no waiting, although the answers are held back for 1.5 seconds: EndLoads itself
    // must let go of them.
    QCOMPARE(loader.PendingRequestCount(), 0);
    QLabel late;
    late.resize(24, 24);
    // A load after the end is dropped without an error and without becoming pending.
    loader.LoadImage(&late, PutSlow(QStringLiteral("ended-late.png"), 0), false);
    QCOMPARE(loader.PendingRequestCount(), 0);
    // GetImage still returns a reply, so callers need no null check. The reply ends with an error.
    std::unique_ptr<QNetworkReply> refused(
        loader.GetImage(PutSlow(QStringLiteral("ended-asked.png"), 0), QSize()));
    // Polls the state where the other tests use a spy, so it doesn't matter whether the reply
    // finished during the call or later.
    QTRY_VERIFY(refused->isFinished());
    QVERIFY(refused->error() != QNetworkReply::NoError);
    QCOMPARE(RequestsFor(QStringLiteral("ended-asked.png")), 0);
}
