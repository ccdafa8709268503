#include "ImageBrowserWidgetTest.h"

#include "ClientPlatform.h"
#include "MediaFixtures.h"
#include "ScreenPictures.h"
#include "activities/ActivityImageUploadWork.h"
#include "activities/ActivityImageUploadWorkManager.h"
#include "media/ImageBrowserSizing.h"
#include "media/ImageBrowserWidget.h"
#include "widgets/FileDialogHelper.h"
#include "widgets/MessageBoxForm.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmapCache>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QtEndian>

#include <zlib.h>

namespace {
constexpr int kWait = 20000;
const QString kSaved = QStringLiteral("保存成功");
const QString kSaveFailed = QStringLiteral("保存失败，请检查网络后重试");

QByteArray Png(const QSize& size, const QColor& left, const QColor& right)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(right);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width() / 2; ++x)
            image.setPixelColor(x, y, left);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A black-and-white PNG of the given size: a few kilobytes of file for a
// picture that would take hundreds of megabytes once decoded.
QByteArray HugeBlankPng(int side)
{
    const auto chunk = [](const char* type, const QByteArray& data) -> QByteArray {
        QByteArray out(4, '\0');
        qToBigEndian<quint32>(quint32(data.size()), out.data());
        const QByteArray typed = QByteArray(type, 4) + data;
        out += typed;
        QByteArray crc(4, '\0');
        qToBigEndian<quint32>(
            quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))),
            crc.data());
        return out + crc;
    };
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(side), header.data());
    qToBigEndian<quint32>(quint32(side), header.data() + 4);
    header[8] = 1;  // one bit a pixel, grey
    const QByteArray rows(side * (1 + (side + 7) / 8), '\0');
    // qCompress gives a zlib stream behind a four-byte length.
    const QByteArray stream = qCompress(rows, 9).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", stream) +
           chunk("IEND", QByteArray());
}

VLImage Image(const QString& url)
{
    VLImage image;
    image.url_qc = url;
    return image;
}

QLabel* Label(const ImageBrowserWidget& browser)
{
    return browser.findChild<QLabel*>(QStringLiteral("image_label_"));
}

QScrollArea* Area(const ImageBrowserWidget& browser)
{
    return browser.findChild<QScrollArea*>(QStringLiteral("image_scroll_area_"));
}

QPushButton* Button(const ImageBrowserWidget& browser, const char* name)
{
    return browser.findChild<QPushButton*>(QLatin1String(name));
}

// The colour in the middle of the left half of the shown picture.
QColor ShownLeftColour(const ImageBrowserWidget& browser)
{
    const QPixmap pixmap = Label(browser)->pixmap(Qt::ReturnByValue);
    if (pixmap.isNull())
        return QColor();
    const QImage image = pixmap.toImage();
    return image.pixelColor(image.width() / 4, image.height() / 2);
}

bool HasShown(const ImageBrowserWidget& browser)
{
    return !Label(browser)->pixmap(Qt::ReturnByValue).isNull();
}

}  // namespace

void ImageBrowserWidgetTest::initTestCase()
{
    platform_ = vltest::StartClientPlatform();
    QVERIFY(platform_);
}

void ImageBrowserWidgetTest::init()
{
    platform_->Reset();
    MessageBoxForm::ResetSeam();
    FileDialogHelper::Reset();
    QPixmapCache::clear();
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
}

QString ImageBrowserWidgetTest::PutImage(const QString& name, const QSize& size, const QColor& left,
                                         const QColor& right)
{
    platform_->PutFile(QStringLiteral("browser/") + name, Png(size, left, right),
                       QStringLiteral("image/png"));
    return platform_->FileUrl(QStringLiteral("browser/") + name);
}

void ImageBrowserWidgetTest::Sizing_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSize>("label");
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");
    const int off = Qt::ScrollBarAlwaysOff;
    const int on = Qt::ScrollBarAlwaysOn;
    QTest::newRow("tall") << QSize(300, 900) << QSize(620, 1860) << off << on;
    QTest::newRow("wide") << QSize(1500, 500) << QSize(1860, 620) << on << off;
    QTest::newRow("landscape") << QSize(800, 600) << QSize(638, 638) << off << off;
    QTest::newRow("half as wide") << QSize(500, 1000) << QSize(638, 638) << off << off;
    QTest::newRow("twice as wide") << QSize(1000, 500) << QSize(638, 638) << off << off;
    QTest::newRow("small") << QSize(40, 30) << QSize(638, 638) << off << off;
    QTest::newRow("thread-thin") << QSize(1, 100000) << QSize(620, 16384) << off << on;
    QTest::newRow("empty") << QSize() << QSize(638, 638) << off << off;
}

void ImageBrowserWidgetTest::Sizing()
{
    QFETCH(QSize, image);
    QFETCH(QSize, label);
    QFETCH(int, horizontal);
    QFETCH(int, vertical);
    const ImageLayout layout = LayOutBrowsedImage(image, QSize(640, 640));
    QCOMPARE(layout.label, label);
    QCOMPARE(int(layout.horizontal), horizontal);
    QCOMPARE(int(layout.vertical), vertical);
}

void ImageBrowserWidgetTest::ImagesAreScaledIntoTheirLabel_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSize>("label");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QString>("scroll_bar");
    QTest::newRow("tall") << QSize(300, 900) << QSize(620, 1860) << QSize(620, 1860)
                          << QStringLiteral("vertical");
    QTest::newRow("wide") << QSize(1500, 500) << QSize(1860, 620) << QSize(1860, 620)
                          << QStringLiteral("horizontal");
    QTest::newRow("landscape") << QSize(800, 600) << QSize(638, 638) << QSize(638, 478) << QString();
}

void ImageBrowserWidgetTest::ImagesAreScaledIntoTheirLabel()
{
    QFETCH(QSize, image);
    QFETCH(QSize, label);
    QFETCH(QSize, shown);
    QFETCH(QString, scroll_bar);
    const QString file = mediatest::WriteTestImage(QStringLiteral("scaled.png"), image, Qt::red, Qt::blue);
    QVERIFY(!file.isEmpty());
    ImageBrowserWidget browser;
    browser.show();
    browser.BrowseLocalImages({file}, 0);
    QTRY_COMPARE_WITH_TIMEOUT(Label(browser)->pixmap(Qt::ReturnByValue).size(), shown, kWait);
    QCOMPARE(Label(browser)->size(), label);
    QScrollArea* area = Area(browser);
    QCOMPARE(area->size(), QSize(640, 640));
    QTRY_COMPARE(area->verticalScrollBar()->isVisible(), scroll_bar == QLatin1String("vertical"));
    QCOMPARE(area->horizontalScrollBar()->isVisible(), scroll_bar == QLatin1String("horizontal"));
    if (scroll_bar == QLatin1String("vertical"))
        QCOMPARE(area->verticalScrollBar()->width(), 2);
    if (scroll_bar == QLatin1String("horizontal"))
        QCOMPARE(area->horizontalScrollBar()->height(), 2);
}

void ImageBrowserWidgetTest::ButtonsFollowThePosition_data()
{
    QTest::addColumn<bool>("activity");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("visible");  // p(revious), n(ext), s(ave)
    QTest::newRow("one image") << true << 1 << 0 << QStringLiteral("s");
    QTest::newRow("first of three") << true << 3 << 0 << QStringLiteral("ns");
    QTest::newRow("middle") << true << 3 << 1 << QStringLiteral("pns");
    QTest::newRow("last") << true << 3 << 2 << QStringLiteral("ps");
    QTest::newRow("beyond the end") << true << 3 << 7 << QStringLiteral("ps");
    QTest::newRow("local, first of two") << false << 2 << 0 << QStringLiteral("n");
    QTest::newRow("local, last of two") << false << 2 << 1 << QStringLiteral("p");
    QTest::newRow("local, one") << false << 1 << 0 << QString();
}

void ImageBrowserWidgetTest::ButtonsFollowThePosition()
{
    QFETCH(bool, activity);
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(QString, visible);
    ImageBrowserWidget browser;
    browser.show();
    if (activity) {
        QVector<VLImage> images;
        for (int i = 0; i < count; ++i)
            images.append(Image(PutImage(QStringLiteral("b%1.png").arg(i), QSize(40, 40), Qt::red, Qt::red)));
        browser.BrowseActivityImages(9001, images, index);
    } else {
        QStringList files;
        for (int i = 0; i < count; ++i)
            files.append(
                mediatest::WriteTestImage(QStringLiteral("l%1.png").arg(i), QSize(40, 40), Qt::red, Qt::red));
        browser.BrowseLocalImages(files, index);
    }
    QString shown;
    if (Button(browser, "previous_button_")->isVisible())
        shown += QLatin1Char('p');
    if (Button(browser, "next_button_")->isVisible())
        shown += QLatin1Char('n');
    if (Button(browser, "save_button_")->isVisible())
        shown += QLatin1Char('s');
    QCOMPARE(shown, visible);
}

void ImageBrowserWidgetTest::ActivityImagesAreDownloadedOnceAndCached()
{
    const QString first = PutImage(QStringLiteral("first.png"), QSize(800, 600), Qt::red, Qt::blue);
    const QString second = PutImage(QStringLiteral("second.png"), QSize(300, 900), Qt::green, Qt::blue);
    ImageBrowserWidget browser;
    browser.show();
    browser.BrowseActivityImages(9001, {Image(first), Image(second)}, 0);
    QTRY_COMPARE_WITH_TIMEOUT(ShownLeftColour(browser), QColor(Qt::red), kWait);

    QTest::mouseClick(Button(browser, "next_button_"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(ShownLeftColour(browser), QColor(Qt::green), kWait);
    QCOMPARE(browser.current_image_index(), 1);
    QCOMPARE(Label(browser)->size(), QSize(620, 1860));

    // Back to the first: shown at once from the pixmap cache, not asked again.
    QTest::mouseClick(Button(browser, "previous_button_"), Qt::LeftButton);
    QCOMPARE(ShownLeftColour(browser), QColor(Qt::red));
    const QList<vltest::ReceivedRequest> requests =
        platform_->Requests(QStringLiteral("/files/browser/first.png"));
    QCOMPARE(requests.size(), 1);
    // The full image, without an image-view suffix.
    QCOMPARE(requests.first().raw_query, QString());
}

void ImageBrowserWidgetTest::SavingWritesIntoTheChosenFolder()
{
    const QString url = PutImage(QStringLiteral("abc.png"), QSize(800, 600), Qt::red, Qt::blue);
    ImageBrowserWidget browser;
    browser.show();
    browser.BrowseActivityImages(9001, {Image(url)}, 0);
    QTRY_VERIFY_WITH_TIMEOUT(HasShown(browser), kWait);

    const QString folder = folder_->filePath(QStringLiteral("图片"));
    QVERIFY(QDir().mkpath(folder));
    FileDialogHelper::SetNextResult(folder);
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(Button(browser, "save_button_"), Qt::LeftButton);

    const QList<FileDialogHelper::Request> asked = FileDialogHelper::Requests();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().kind, FileDialogHelper::Kind::Folder);
    QCOMPARE(asked.first().title, QStringLiteral("选择下载位置"));
    QCOMPARE(asked.first().directory, QDir::homePath());
    // Inside the folder, named after the address's last part.
    const QString saved = QDir(folder).filePath(QStringLiteral("abc.png.jpg"));
    QVERIFY(QFile::exists(saved));
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files), QStringList());
    QImageReader reader(saved);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage image = reader.read();
    QCOMPARE(image.size(), QSize(800, 600));
    QVERIFY(qAbs(image.pixelColor(200, 300).red() - 255) < 8);
    QTRY_COMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().first().type, 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().first().text, kSaved);
}

void ImageBrowserWidgetTest::SaveFailuresAndCancels()
{
    const QString url = PutImage(QStringLiteral("def.png"), QSize(64, 64), Qt::red, Qt::blue);
    const QString slow = QStringLiteral("browser/slow.png");
    platform_->SetReply(QStringLiteral("GET"), QStringLiteral("/files/") + slow, 200,
                        Png(QSize(64, 64), Qt::green, Qt::green),
                        {{QStringLiteral("Content-Type"), QStringLiteral("image/png")}}, 10000);
    ImageBrowserWidget browser;
    browser.show();

    // Not downloaded yet: nothing to save, nobody asked.
    browser.BrowseActivityImages(9001, {Image(platform_->FileUrl(slow))}, 0);
    QTest::mouseClick(Button(browser, "save_button_"), Qt::LeftButton);
    QCOMPARE(FileDialogHelper::Requests().size(), 0);

    browser.BrowseActivityImages(9002, {Image(url)}, 0);
    QTRY_VERIFY_WITH_TIMEOUT(HasShown(browser), kWait);
    // Cancelled: nothing written, no toast.
    FileDialogHelper::SetNextResult(QString());
    QTest::mouseClick(Button(browser, "save_button_"), Qt::LeftButton);
    QCOMPARE(MessageBoxForm::ShownBoxes().size(), 0);

    // A folder that is not there.
    FileDialogHelper::SetNextResult(folder_->filePath(QStringLiteral("gone/deeper")));
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(Button(browser, "save_button_"), Qt::LeftButton);
    QTRY_COMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().first().text, kSaveFailed);
    QVERIFY(!QFile::exists(folder_->filePath(QStringLiteral("gone"))));
}

void ImageBrowserWidgetTest::LateDownloadOnlyFillsTheCache()
{
    const QString slow = QStringLiteral("browser/late.png");
    platform_->SetReply(QStringLiteral("GET"), QStringLiteral("/files/") + slow, 200,
                        Png(QSize(64, 64), Qt::green, Qt::green),
                        {{QStringLiteral("Content-Type"), QStringLiteral("image/png")}}, 1500);
    const QString quick = PutImage(QStringLiteral("quick.png"), QSize(64, 64), Qt::red, Qt::red);
    const QString slow_url = platform_->FileUrl(slow);
    ImageBrowserWidget browser;
    browser.show();
    browser.BrowseActivityImages(9001, {Image(slow_url), Image(quick)}, 0);
    QTest::mouseClick(Button(browser, "next_button_"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(ShownLeftColour(browser), QColor(Qt::red), kWait);

    QTRY_VERIFY_WITH_TIMEOUT(QPixmapCache::find(slow_url, nullptr), kWait);
    QCOMPARE(ShownLeftColour(browser), QColor(Qt::red));
    QTest::mouseClick(Button(browser, "previous_button_"), Qt::LeftButton);
    QCOMPARE(ShownLeftColour(browser), QColor(Qt::green));
}

void ImageBrowserWidgetTest::DownloadAfterCloseTouchesNothing()
{
    const QString slow = QStringLiteral("browser/closed.png");
    platform_->SetReply(QStringLiteral("GET"), QStringLiteral("/files/") + slow, 200,
                        Png(QSize(64, 64), Qt::green, Qt::green),
                        {{QStringLiteral("Content-Type"), QStringLiteral("image/png")}}, 1000);
    const QString slow_url = platform_->FileUrl(slow);
    ImageBrowserWidget browser;
    QSignalSpy closed(&browser, &ImageBrowserWidget::CloseImageBrowser);
    browser.show();
    browser.BrowseActivityImages(9001, {Image(slow_url)}, 0);
    QTest::mouseClick(Button(browser, "close_button_"), Qt::LeftButton);
    QCOMPARE(closed.count(), 1);

    // Meanwhile the browser shows local pictures; the late image stays out.
    const QString file =
        mediatest::WriteTestImage(QStringLiteral("local.png"), QSize(64, 64), Qt::blue, Qt::blue);
    browser.BrowseLocalImages({file}, 0);
    QTRY_VERIFY_WITH_TIMEOUT(QPixmapCache::find(slow_url, nullptr), kWait);
    QTRY_COMPARE(ShownLeftColour(browser), QColor(Qt::blue));
    QTest::mouseClick(Button(browser, "close_button_"), Qt::LeftButton);
    QVERIFY(!HasShown(browser));
    QCOMPARE(closed.count(), 2);
}

void ImageBrowserWidgetTest::Screenshot()
{
    const QString url = PutImage(QStringLiteral("photo.png"), QSize(1200, 800), QColor(0x21, 0x6A, 0xE9),
                                 QColor(0xFF, 0xE9, 0xEC));
    QWidget page;
    page.setObjectName(QStringLiteral("image_browser_container_"));
    page.setStyleSheet(QStringLiteral("#image_browser_container_{background: rgba(0, 0, 0, 0.70);}"));
    page.resize(900, 760);
    auto* layout = new QVBoxLayout(&page);
    auto* browser = new ImageBrowserWidget;
    layout->addWidget(browser, 0, Qt::AlignCenter);
    page.show();
    browser->BrowseActivityImages(9001, {Image(url), Image(url), Image(url)}, 1);
    QTRY_VERIFY_WITH_TIMEOUT(HasShown(*browser), kWait);
    QVERIFY(
        !vltest::SaveScreenshot(&page, QStringLiteral("media"), QStringLiteral("image-browser")).isEmpty());
}

void ImageBrowserWidgetTest::OversizedPicturesAreNeverDecoded_data()
{
    QTest::addColumn<bool>("remote");
    QTest::newRow("an activity's image") << true;
    QTest::newRow("a local file") << false;
}

void ImageBrowserWidgetTest::OversizedPicturesAreNeverDecoded()
{
    QFETCH(bool, remote);
    // 9000 pixels a side: 10 KB of file, 324 MB as a picture on screen.
    const QByteArray huge = HugeBlankPng(9000);
    QVERIFY(huge.size() < 100000);
    QByteArray header_bytes = huge;
    QBuffer header(&header_bytes);
    QCOMPARE(QImageReader(&header).size(), QSize(9000, 9000));
    const QString small = PutImage(QStringLiteral("after-huge.png"), QSize(64, 64), Qt::red, Qt::red);
    ImageBrowserWidget browser;
    browser.show();
    QString key;
    if (remote) {
        platform_->PutFile(QStringLiteral("browser/huge.png"), huge, QStringLiteral("image/png"));
        key = platform_->FileUrl(QStringLiteral("browser/huge.png"));
        browser.BrowseActivityImages(9001, {Image(key), Image(small)}, 0);
        QTRY_COMPARE_WITH_TIMEOUT(platform_->Requests(QStringLiteral("/files/browser/huge.png")).size(), 1,
                                  kWait);
    } else {
        key = folder_->filePath(QStringLiteral("huge.png"));
        QFile file(key);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(huge);
        file.close();
        const QString other =
            mediatest::WriteTestImage(QStringLiteral("after-huge.png"), QSize(64, 64), Qt::red, Qt::red);
        browser.BrowseLocalImages({key, other}, 0);
    }
    // Refused from its header: never shown, never cached; the next one is.
    QVERIFY(!QTest::qWaitFor([&] { return HasShown(browser); }, 1500));
    QVERIFY(!QPixmapCache::find(key, nullptr));
    QTest::mouseClick(Button(browser, "next_button_"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(ShownLeftColour(browser), QColor(Qt::red), kWait);
}

void ImageBrowserWidgetTest::SavingKeepsTheUsersOwnFile()
{
    const QString url = PutImage(QStringLiteral("mine.png"), QSize(80, 60), Qt::red, Qt::blue);
    ImageBrowserWidget browser;
    browser.show();
    browser.BrowseActivityImages(9001, {Image(url)}, 0);
    QTRY_VERIFY_WITH_TIMEOUT(HasShown(browser), kWait);

    const QString folder = folder_->filePath(QStringLiteral("mine"));
    QVERIFY(QDir().mkpath(folder));
    QFile own(QDir(folder).filePath(QStringLiteral("mine.png.jpg")));
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.write("the user's own file");
    own.close();
    for (int i = 0; i < 2; ++i) {
        FileDialogHelper::SetNextResult(folder);
        MessageBoxForm::SetNextAnswer(1);
        QTest::mouseClick(Button(browser, "save_button_"), Qt::LeftButton);
        QTRY_COMPARE(MessageBoxForm::ShownBoxes().size(), i + 1);
        QCOMPARE(MessageBoxForm::ShownBoxes().last().text, kSaved);
    }
    QVERIFY(own.open(QIODevice::ReadOnly));
    QCOMPARE(own.readAll(), QByteArray("the user's own file"));
    // The first free name beside it, each time.
    QCOMPARE(QDir(folder).entryList(QDir::Files),
             (QStringList{QStringLiteral("mine.png (1).jpg"), QStringLiteral("mine.png (2).jpg"),
                          QStringLiteral("mine.png.jpg")}));
    QCOMPARE(QImageReader(QDir(folder).filePath(QStringLiteral("mine.png (1).jpg"))).size(), QSize(80, 60));
}

void ImageBrowserWidgetTest::ImagesStillUploadingShowAtOnce()
{
    // A just-posted activity whose images upload: the browser shows the
    // user's own pictures from the upload, without asking the storage.
    VLActivity activity;
    activity.id = 99007;
    VLImage image;
    image.sequence = 0;
    image.url_qc = platform_->FileUrl(QStringLiteral("browser/uploading.png"));
    activity.images.append(image);
    const QString bucket = QStringLiteral("demo");
    const QString key = QStringLiteral("image/uploading");
    QVector<QiniuUploadParameter> tickets{QiniuUploadParameter(
        bucket, QStringLiteral("127.0.0.1/files"), key, vltest::FakePlatform::MakeUploadToken(bucket, key))};
    ActivityImageUploadWorkManager* uploads = ActivityImageUploadWorkManager::instance();
    uploads->AddWork(
        new ActivityImageUploadWork(activity, tickets, {Png(QSize(300, 200), Qt::green, Qt::red)}));
    QVERIFY(uploads->ContainsWork(activity.id));

    ImageBrowserWidget browser;
    browser.show();
    browser.BrowseActivityImages(activity.id, activity.images, 0);
    QCOMPARE(ShownLeftColour(browser), QColor(Qt::green));
    QCOMPARE(Label(browser)->pixmap(Qt::ReturnByValue).size(), QSize(638, 425));
    QVERIFY(!QTest::qWaitFor(
        [&] { return !platform_->Requests(QStringLiteral("/files/browser/uploading.png")).isEmpty(); }, 500));
}

void ImageBrowserWidgetTest::JustPostedImageNamedOverHttp()
{
    // The preview of a just-posted activity names its images "http://" +
    // the storage domain + the key; once uploaded they are shown and saved
    // from the storage over https.
    const QString url = PutImage(QStringLiteral("posted.png"), QSize(400, 300), Qt::red, Qt::blue);
    QVERIFY(url.startsWith(QLatin1String("https://")));
    const QString posted = QStringLiteral("http://") + url.mid(8);
    ImageBrowserWidget browser;
    browser.show();
    browser.BrowseActivityImages(99008, {Image(posted)}, 0);
    QTRY_COMPARE_WITH_TIMEOUT(ShownLeftColour(browser), QColor(Qt::red), kWait);
    QCOMPARE(platform_->Requests(QStringLiteral("/files/browser/posted.png")).size(), 1);

    const QString folder = folder_->filePath(QStringLiteral("posted"));
    QVERIFY(QDir().mkpath(folder));
    FileDialogHelper::SetNextResult(folder);
    MessageBoxForm::SetNextAnswer(1);
    QTest::mouseClick(Button(browser, "save_button_"), Qt::LeftButton);
    QCOMPARE(FileDialogHelper::Requests().size(), 1);
    QTRY_COMPARE(MessageBoxForm::ShownBoxes().size(), 1);
    QCOMPARE(MessageBoxForm::ShownBoxes().first().text, kSaved);
    QCOMPARE(QImageReader(QDir(folder).filePath(QStringLiteral("posted.png.jpg"))).size(), QSize(400, 300));
}
