#include "PdfEntityTest.h"

#include "HostilePdfs.h"
#include "MediaFixtures.h"
#include "ProcessMemory.h"
#include "ScopedSetting.h"
#include "media/PageImageFile.h"
#include "media/PdfEntity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <QtConcurrent>

using mediatest::PdfPagePlan;

Q_DECLARE_METATYPE(PdfEntity::Failure)

namespace {
const QSize kBox(1920, 1080);
constexpr qint64 kGiB = qint64(1) << 30;
const QString kMemoryBound = QStringLiteral("documents/memory_bound_mb");
const QString kTimeBound = QStringLiteral("documents/page_time_bound_ms");
const QColor kCrimson(200, 30, 60);
const QColor kTeal(20, 160, 140);
const QColor kHalfBlue(0, 0, 255, 128);
// What rendering a page may hold besides the document: the page's own
// pixels and the allocator's slack.
constexpr double kBesideTheDocumentMb = 32;

bool Near(const QColor& actual, const QColor& expected, int tolerance = 3)
{
    return qAbs(actual.red() - expected.red()) <= tolerance &&
           qAbs(actual.green() - expected.green()) <= tolerance &&
           qAbs(actual.blue() - expected.blue()) <= tolerance &&
           qAbs(actual.alpha() - expected.alpha()) <= tolerance;
}

QByteArray Describe(const QColor& c)
{
    return QByteArray::number(c.red()) + ',' + QByteArray::number(c.green()) + ',' +
           QByteArray::number(c.blue()) + ',' + QByteArray::number(c.alpha());
}
}  // namespace

QString PdfEntityTest::Fixture(const QString& name) const
{
    return QDir(dir_).filePath(name);
}

void PdfEntityTest::initTestCase()
{
    dir_ = mediatest::FixtureDir(QStringLiteral("pdf"));
    const QSizeF landscape(960, 540);
    QVERIFY(
        mediatest::WritePdf(Fixture(QStringLiteral("three.pdf")),
                            {{landscape, kCrimson, {}}, {landscape, kTeal, {}}, {landscape, Qt::blue, {}}}));
    QVERIFY(mediatest::WritePdf(Fixture(QStringLiteral("landscape.pdf")), {{landscape, kCrimson, {}}}));

    // Broken copies of the three-page file.
    const QString three = Fixture(QStringLiteral("three.pdf"));
    const qint64 size = QFileInfo(three).size();
    QVERIFY(mediatest::WriteTruncatedCopy(three, Fixture(QStringLiteral("half.pdf")), size / 2));
    QVERIFY(mediatest::WriteTruncatedCopy(three, Fixture(QStringLiteral("head.pdf")), 200));
    QVERIFY(mediatest::WriteTruncatedCopy(three, Fixture(QStringLiteral("empty.pdf")), 0));
    QVERIFY(mediatest::WriteCopyWithLoopedSecondPage(three, Fixture(QStringLiteral("looped.pdf"))));
    QFile text(Fixture(QStringLiteral("notes.pdf")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("These are meeting notes, not a document.\n");
}

void PdfEntityTest::RenderFitsBox_data()
{
    QTest::addColumn<QSizeF>("page");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("expected");
    // Landscape pages fit the box; portrait and square ones fit it turned upright.
    QTest::newRow("landscape 16:9") << QSizeF(960, 540) << kBox << QSize(1920, 1080);
    QTest::newRow("portrait keeps proportions") << QSizeF(600, 800) << kBox << QSize(1080, 1440);
    QTest::newRow("square is treated as portrait") << QSizeF(500, 500) << kBox << QSize(1080, 1080);
    QTest::newRow("wide banner limited by width") << QSizeF(1000, 200) << kBox << QSize(1920, 384);
    QTest::newRow("small page is scaled up") << QSizeF(240, 135) << kBox << QSize(1920, 1080);
    QTest::newRow("tall portrait limited by height") << QSizeF(300, 1200) << kBox << QSize(480, 1920);
    QTest::newRow("smaller box") << QSizeF(960, 540) << QSize(1280, 720) << QSize(1280, 720);
}

void PdfEntityTest::RenderFitsBox()
{
    QFETCH(QSizeF, page);
    QFETCH(QSize, box);
    QFETCH(QSize, expected);
    const QString path = Fixture(QStringLiteral("fit-%1x%2.pdf").arg(page.width()).arg(page.height()));
    QVERIFY(mediatest::WritePdf(path, {{page, kTeal, {}}}));

    PdfEntity entity(path);
    QVERIFY(entity.Open());
    QCOMPARE(entity.page_count, 1);
    const QImage image = entity.RenderPage(0, box);
    QVERIFY(!image.isNull());
    QVERIFY2(qAbs(image.width() - expected.width()) <= 1 && qAbs(image.height() - expected.height()) <= 1,
             qPrintable(QStringLiteral("%1x%2").arg(image.width()).arg(image.height())));
}

void PdfEntityTest::RenderKeepsColourAndTransparency_data()
{
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<QPointF>("sample");  // fraction of the image
    QTest::addColumn<QColor>("expected");
    const QRectF left_half(0, 0, 480, 540);
    // Red and blue differ in every row, so a swap of the two shows.
    QTest::newRow("opaque crimson") << kCrimson << QRectF() << QPointF(0.5, 0.5) << kCrimson;
    QTest::newRow("opaque blue") << QColor(Qt::blue) << QRectF() << QPointF(0.5, 0.5) << QColor(Qt::blue);
    QTest::newRow("opaque teal corner") << kTeal << QRectF() << QPointF(0.01, 0.99) << kTeal;
    QTest::newRow("unpainted page is transparent")
        << QColor() << QRectF() << QPointF(0.5, 0.5) << QColor(0, 0, 0, 0);
    QTest::newRow("half-transparent fill keeps its colour")
        << kHalfBlue << left_half << QPointF(0.25, 0.5) << kHalfBlue;
    QTest::newRow("beside a half-transparent fill")
        << kHalfBlue << left_half << QPointF(0.75, 0.5) << QColor(0, 0, 0, 0);
}

void PdfEntityTest::RenderKeepsColourAndTransparency()
{
    QFETCH(QColor, fill);
    QFETCH(QRectF, area);
    QFETCH(QPointF, sample);
    QFETCH(QColor, expected);
    const QString path =
        Fixture(QStringLiteral("colour-%1.pdf").arg(QTest::currentDataTag()).replace(' ', '-'));
    QVERIFY(mediatest::WritePdf(path, {{QSizeF(960, 540), fill, area}}));

    PdfEntity entity(path);
    QVERIFY(entity.Open());
    const QImage image = entity.RenderPage(0, kBox);
    QCOMPARE(image.size(), kBox);
    // MuPDF's alpha is premultiplied; the image must say so, or half-transparent
    // pixels come out darkened once composed.
    QCOMPARE(image.format(), QImage::Format_RGBA8888_Premultiplied);
    const QPoint at(int(sample.x() * (image.width() - 1)), int(sample.y() * (image.height() - 1)));
    const QColor actual = image.pixelColor(at);
    if (expected.alpha() == 0)
        QCOMPARE(actual.alpha(), 0);
    else
        QVERIFY2(Near(actual, expected), Describe(actual).constData());
}

void PdfEntityTest::PageImagePngKeepsEveryPixel()
{
    // Opaque, half-transparent and unpainted areas on one page.
    const QString path = Fixture(QStringLiteral("png-page.pdf"));
    QVERIFY(mediatest::WritePdf(path, {{QSizeF(960, 540), kHalfBlue, QRectF(100, 50, 480, 270)}}));
    PdfEntity entity(path);
    QVERIFY(entity.Open());
    const QImage page = entity.RenderPage(0, kBox);
    QCOMPARE(page.size(), kBox);

    const QString png = Fixture(QStringLiteral("png-page.png"));
    QVERIFY(WritePageImagePng(page, png));
    const QImage read(png);
    QCOMPARE(read.size(), kBox);
    // PNG keeps straight alpha: the picture read back is the page's, pixel for
    // pixel, once both are straight.
    QVERIFY(read.convertToFormat(QImage::Format_ARGB32) == page.convertToFormat(QImage::Format_ARGB32));

    QFile device(Fixture(QStringLiteral("png-device.png")));
    QVERIFY(device.open(QIODevice::WriteOnly));
    QVERIFY(WritePageImagePng(page, &device));
    device.close();
    QCOMPARE(QImage(device.fileName()).convertToFormat(QImage::Format_ARGB32),
             page.convertToFormat(QImage::Format_ARGB32));

    QVERIFY(!WritePageImagePng(page, Fixture(QStringLiteral("no-such-folder/page.png"))));
    QVERIFY(!WritePageImagePng(QImage(), Fixture(QStringLiteral("empty.png"))));
}

void PdfEntityTest::OpenCountsPages()
{
    PdfEntity entity(Fixture(QStringLiteral("three.pdf")));
    QCOMPARE(entity.page_count, 0);
    QVERIFY(entity.Open());
    QCOMPARE(entity.page_count, 3);
    QCOMPARE(entity.current_page_index, 0);
    const QColor colours[] = {kCrimson, kTeal, QColor(Qt::blue)};
    for (int i = 0; i < 3; ++i) {
        const QImage image = entity.RenderPage(i, kBox);
        QCOMPARE(image.size(), kBox);
        QVERIFY2(Near(image.pixelColor(960, 540), colours[i]), qPrintable(QString::number(i)));
    }
    QCOMPARE(entity.current_page_index, 0);
}

void PdfEntityTest::OpenRefusesBrokenFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("missing file") << QStringLiteral("no-such-file.pdf");
    QTest::newRow("text that is not a PDF") << QStringLiteral("notes.pdf");
    QTest::newRow("empty file") << QStringLiteral("empty.pdf");
    // Cut in the middle: the repaired file has no page tree left.
    QTest::newRow("truncated to half") << QStringLiteral("half.pdf");
    QTest::newRow("truncated to its header") << QStringLiteral("head.pdf");
}

void PdfEntityTest::OpenRefusesBrokenFiles()
{
    QFETCH(QString, file);
    PdfEntity entity(Fixture(file));
    QVERIFY(!entity.Open());
    QCOMPARE(entity.page_count, 0);
    QVERIFY(entity.RenderPage(0, kBox).isNull());
    // A second attempt stays refused without touching the dropped library context.
    QVERIFY(!entity.Open());
    QCOMPARE(entity.page_count, 0);
}

void PdfEntityTest::DamagedPageGivesEmptyImage()
{
    PdfEntity entity(Fixture(QStringLiteral("looped.pdf")));
    QVERIFY(entity.Open());
    QCOMPARE(entity.page_count, 3);
    QVERIFY(!entity.RenderPage(0, kBox).isNull());
    QVERIFY(entity.RenderPage(1, kBox).isNull());
    QVERIFY(entity.RenderPage(2, kBox).isNull());
    QVERIFY(entity.RenderPage(-1, kBox).isNull());
    QVERIFY(entity.RenderPage(3, kBox).isNull());
    QVERIFY(entity.RenderPage(0, QSize()).isNull());
    // The failures leave the entity usable.
    const QImage first = entity.RenderPage(0, kBox);
    QCOMPARE(first.size(), kBox);
    QVERIFY(Near(first.pixelColor(10, 10), kCrimson));
}

void PdfEntityTest::DefaultEntityHoldsNoDocument()
{
    PdfEntity entity;
    QCOMPARE(entity.page_count, 0);
    QCOMPARE(entity.current_page_index, 0);
    QVERIFY(!entity.Open());
    QVERIFY(entity.RenderPage(0, kBox).isNull());
    // How a report whose page images already exist is shown without a PDF.
    entity.page_count = 7;
    entity.current_page_index = 4;
    QCOMPARE(entity.page_count, 7);
    QVERIFY(entity.RenderPage(0, kBox).isNull());
}

void PdfEntityTest::WrittenImageReopensAsOnePage()
{
    PdfEntity source(Fixture(QStringLiteral("landscape.pdf")));
    QVERIFY(source.Open());
    const QImage page = source.RenderPage(0, kBox);
    QCOMPARE(page.size(), kBox);

    const QString written = Fixture(QStringLiteral("written.pdf"));
    QVERIFY(PdfEntity::WritePixmapToPdf(page, written));

    PdfEntity reopened(written);
    QVERIFY(reopened.Open());
    QCOMPARE(reopened.page_count, 1);
    // The page is as many millimetres as the image had pixels: 16:9 again.
    const QImage again = reopened.RenderPage(0, kBox);
    QCOMPARE(again.size(), kBox);
    // Drawn from the top-left of the printable area at a whole-number scale,
    // the picture covers the middle and stays clear of the page's corner.
    QVERIFY2(Near(again.pixelColor(960, 540), kCrimson), Describe(again.pixelColor(960, 540)).constData());
    QVERIFY(Near(again.pixelColor(40, 40), kCrimson));
    QCOMPARE(again.pixelColor(0, 0).alpha(), 0);
}

void PdfEntityTest::WriteRefusesWhatItCannotWrite_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QString>("path");
    QImage small(32, 18, QImage::Format_RGB32);
    small.fill(Qt::red);
    QTest::newRow("empty image") << QImage() << QStringLiteral("empty-image.pdf");
    QTest::newRow("folder that does not exist") << small << QStringLiteral("missing-folder/page.pdf");
}

void PdfEntityTest::WriteRefusesWhatItCannotWrite()
{
    QFETCH(QImage, image);
    QFETCH(QString, path);
    QVERIFY(!PdfEntity::WritePixmapToPdf(image, Fixture(path)));
    QVERIFY(!QFile::exists(Fixture(path)));
}

void PdfEntityTest::EntitiesOnPoolThreadsAreIndependent()
{
    // The conversion jobs open and render on pool threads; each entity has
    // its own library context.
    const QString three = Fixture(QStringLiteral("three.pdf"));
    QList<QFuture<QRgb>> jobs;
    for (int job = 0; job < 8; ++job) {
        jobs << QtConcurrent::run([three, job] {
            PdfEntity entity(three);
            if (!entity.Open())
                return QRgb(0);
            QImage image;
            for (int i = 0; i < entity.page_count; ++i)
                image = entity.RenderPage((i + job) % entity.page_count, kBox);
            return image.size() == kBox ? image.pixel(5, 5) : QRgb(0);
        });
    }
    QList<QRgb> corners;
    for (QFuture<QRgb>& job : jobs)
        corners << job.result();
    QCOMPARE(corners.size(), jobs.size());
    for (int job = 0; job < corners.size(); ++job) {
        const QColor expected = job % 3 == 0 ? QColor(Qt::blue) : job % 3 == 1 ? kCrimson : kTeal;
        QVERIFY2(Near(QColor(corners.at(job)), expected), qPrintable(QString::number(job)));
    }
}

void PdfEntityTest::HostilePagesAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariant>("memory_bound_mb");
    QTest::addColumn<QVariant>("time_bound_ms");
    QTest::addColumn<PdfEntity::Failure>("failure");
    // Each graphics state saved stays in memory: a 4 KB file asks for 600 MB.
    QTest::newRow("state saved a million times")
        << "nested" << QVariant(64) << QVariant() << PdfEntity::Failure::kTooLarge;
    // A megabyte of file that inflates to a gigabyte of operators, or of
    // white space between none.
    QTest::newRow("gigabyte of operators")
        << "operators" << QVariant() << QVariant(300) << PdfEntity::Failure::kTooSlow;
    QTest::newRow("gigabyte of spaces")
        << "spaces" << QVariant() << QVariant(300) << PdfEntity::Failure::kTooSlow;
    // 3.6 gigapixels: decoded whole or shrunk as it goes, it takes seconds
    // that no check can cut short.
    QTest::newRow("image 60000 pixels a side")
        << "image" << QVariant() << QVariant() << PdfEntity::Failure::kTooLarge;
    // 100 x 100 by their dictionaries, more by their own codestreams. JBIG2:
    // a 200 MB bitmap, decoded for longer than the page may take.
    QTest::newRow("JBIG2 image claiming 40000 pixels a side")
        << "jbig2" << QVariant() << QVariant() << PdfEntity::Failure::kTooLarge;
    // Decoded into openjpeg's buffers of 256 MB, and libjpeg's coefficients
    // of 128 MB: memory MuPDF does not allocate.
    QTest::newRow("JPEG 2000 image claiming 8000 pixels a side")
        << "jpx" << QVariant(64) << QVariant() << PdfEntity::Failure::kTooLarge;
    QTest::newRow("progressive JPEG claiming 8000 pixels a side")
        << "progressive" << QVariant(64) << QVariant() << PdfEntity::Failure::kTooLarge;
}

void PdfEntityTest::HostilePagesAreRefused()
{
    QFETCH(QString, kind);
    QFETCH(QVariant, memory_bound_mb);
    QFETCH(QVariant, time_bound_ms);
    QFETCH(PdfEntity::Failure, failure);
    const vltest::ScopedSetting memory(kMemoryBound, memory_bound_mb);
    const vltest::ScopedSetting time(kTimeBound, time_bound_ms);
    const QString path = Fixture(QStringLiteral("hostile-%1.pdf").arg(kind));
    if (kind == QLatin1String("nested"))
        QVERIFY(vltest::WriteNestedSavesPdf(path, 1000000));
    else if (kind == QLatin1String("operators"))
        QVERIFY(vltest::WriteRepeatedContentPdf(path, "q Q ", kGiB / 4));
    else if (kind == QLatin1String("spaces"))
        QVERIFY(vltest::WriteRepeatedContentPdf(path, " ", kGiB));
    else if (kind == QLatin1String("jbig2"))
        QVERIFY(vltest::WriteJbig2ImagePdf(path, 40000));
    else if (kind == QLatin1String("jpx"))
        QVERIFY(vltest::WriteJpxImagePdf(path, 8000));
    else if (kind == QLatin1String("progressive"))
        QVERIFY(vltest::WriteJpegImagePdf(path, 8000, true));
    else
        QVERIFY(vltest::WriteHugeImagePdf(path, 60000));

    PdfEntity entity(path);
    QVERIFY(entity.Open());
    QCOMPARE(entity.page_count, 1);
    QVERIFY(ResetPeakResident());
    const double resident_mb = PeakResidentMb();
    QVERIFY(entity.RenderPage(0, kBox).isNull());
    QCOMPARE(entity.failure(), failure);
    // Whatever decoded it, the page held no more than the bound, with room for
    // what the program holds beside the document.
    const double bound_mb = memory_bound_mb.isValid() ? memory_bound_mb.toDouble() : 512;
    QVERIFY2(PeakResidentMb() - resident_mb < bound_mb + kBesideTheDocumentMb,
             qPrintable(QStringLiteral("%1 MiB more at the peak").arg(PeakResidentMb() - resident_mb)));
    // The entity stays whole: the page is refused again, the same way.
    QVERIFY(entity.RenderPage(0, kBox).isNull());
    QCOMPARE(entity.failure(), failure);

    // Good pages of the same size render under the same bounds.
    PdfEntity good(Fixture(QStringLiteral("three.pdf")));
    QVERIFY(good.Open());
    QCOMPARE(good.RenderPage(0, kBox).size(), kBox);
    QCOMPARE(good.failure(), PdfEntity::Failure::kNone);
}

void PdfEntityTest::ImagesOfEveryDecoderRender_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QColor>("colour");  // of the page, or none: black and white noise
    const QColor grey(128, 128, 128);
    QTest::newRow("JBIG2") << "jbig2" << QColor();
    QTest::newRow("JPEG 2000") << "jpx" << grey;
    QTest::newRow("JPEG") << "jpeg" << grey;
    QTest::newRow("progressive JPEG") << "progressive" << grey;
    QTest::newRow("CCITT fax") << "fax" << QColor(Qt::white);
}

void PdfEntityTest::ImagesOfEveryDecoderRender()
{
    QFETCH(QString, kind);
    QFETCH(QColor, colour);
    const QString path = Fixture(QStringLiteral("decoder-%1.pdf").arg(kind));
    if (kind == QLatin1String("jbig2"))
        QVERIFY(vltest::WriteJbig2ImagePdf(path, 100));
    else if (kind == QLatin1String("jpx"))
        QVERIFY(vltest::WriteJpxImagePdf(path, 100));
    else if (kind == QLatin1String("fax"))
        QVERIFY(vltest::WriteFaxImagePdf(path, 100));
    else
        QVERIFY(vltest::WriteJpegImagePdf(path, 100, kind == QLatin1String("progressive")));

    PdfEntity entity(path);
    QVERIFY(entity.Open());
    const QImage image = entity.RenderPage(0, kBox);
    QCOMPARE(entity.failure(), PdfEntity::Failure::kNone);
    QCOMPARE(image.size(), kBox);
    if (colour.isValid()) {
        for (const QPoint& at : {QPoint(10, 10), QPoint(960, 540), QPoint(1900, 1070)})
            QVERIFY2(Near(image.pixelColor(at), colour), Describe(image.pixelColor(at)).constData());
        return;
    }
    int black = 0;
    int white = 0;
    for (int x = 0; x < image.width(); x += 7) {
        const QColor pixel = image.pixelColor(x, 540);
        black += Near(pixel, Qt::black);
        white += Near(pixel, Qt::white);
    }
    QVERIFY2(black > 10 && white > 10,
             qPrintable(QStringLiteral("%1 black, %2 white").arg(black).arg(white)));
}

void PdfEntityTest::DecodersLetGoOfTheirMemory_data()
{
    QTest::addColumn<QString>("kind");
    // Four images on a page, each decoded in 40 to 50 MB of the decoder's
    // own: all four fit in 128 MB one after the other, no three at once.
    QTest::newRow("JPEG 2000") << "jpx";
    QTest::newRow("progressive JPEG") << "progressive";
}

void PdfEntityTest::DecodersLetGoOfTheirMemory()
{
    QFETCH(QString, kind);
    const vltest::ScopedSetting memory(kMemoryBound, 128);
    const QString path = Fixture(QStringLiteral("four-%1.pdf").arg(kind));
    if (kind == QLatin1String("jpx"))
        QVERIFY(vltest::WriteJpxImagePdf(path, 3500, 0, 4));
    else
        QVERIFY(vltest::WriteJpegImagePdf(path, 4500, true, 0, 4));
    PdfEntity entity(path);
    QVERIFY(entity.Open());
    QCOMPARE(entity.RenderPage(0, kBox).size(), kBox);
    QCOMPARE(entity.failure(), PdfEntity::Failure::kNone);
    // And again, with the same memory.
    QCOMPARE(entity.RenderPage(0, kBox).size(), kBox);
}

void PdfEntityTest::CancelStopsACallUnderWay()
{
    // Only the caller's flag can stop it.
    const vltest::ScopedSetting time(kTimeBound, 3600000);
    const QString path = Fixture(QStringLiteral("cancelled.pdf"));
    QVERIFY(vltest::WriteRepeatedContentPdf(path, "q Q ", kGiB / 4));
    PdfEntity entity(path);
    std::atomic_bool cancelled{false};
    QVERIFY(entity.Open(&cancelled));

    QFuture<QImage> render = QtConcurrent::run([&] { return entity.RenderPage(0, kBox, &cancelled); });
    QVERIFY(!QTest::qWaitFor([&] { return render.isFinished(); }, 200));
    cancelled = true;
    QTRY_VERIFY_WITH_TIMEOUT(render.isFinished(), 30000);
    QVERIFY(render.result().isNull());
    QCOMPARE(entity.failure(), PdfEntity::Failure::kCancelled);

    // A flag set before the call stops it at once; opening too.
    QVERIFY(entity.RenderPage(0, kBox, &cancelled).isNull());
    QCOMPARE(entity.failure(), PdfEntity::Failure::kCancelled);
    PdfEntity unopened(Fixture(QStringLiteral("three.pdf")));
    QVERIFY(!unopened.Open(&cancelled));
    QCOMPARE(unopened.failure(), PdfEntity::Failure::kCancelled);
    QCOMPARE(unopened.page_count, 0);
}
