#include "ImageBrowserWidgetTest.h"

#include "ClientPlatform.h"
#include "MediaFixtures.h"
#include "ScreenPictures.h"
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
    QCOMPARE(Label(browser)->size(), label);
    QCOMPARE(Label(browser)->pixmap(Qt::ReturnByValue).size(), shown);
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
    QCOMPARE(MessageBoxForm::ShownBoxes().size(), 1);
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
    QCOMPARE(MessageBoxForm::ShownBoxes().size(), 1);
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
    QCOMPARE(ShownLeftColour(browser), QColor(Qt::blue));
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
