/*
 * Checks three helpers: the file size text, the icon chosen by file name and the QR code picture.
 * The first two are compared with tables that the _data methods fill, one run of the test per row.
 * QR codes are checked by an independent reader: the picture is saved as a PNG and the zbarimg
 * program must give back the original text. A last test looks at single pixels to pin down where
 * the code lies in its picture.
 */
#include "WidgetUtilitiesTest.h"

#include "common/constants/ResourcePaths.h"
#include "widgets/WidgetUtilities.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

void WidgetUtilitiesTest::FileSizeText_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0 B";
    QTest::newRow("below a kilobyte") << qint64(1023) << "1023 B";
    QTest::newRow("one kilobyte") << qint64(1024) << "1.00KB";
    // 1541 / 1024 is 1.5049, which rounds down to 1.50.
    QTest::newRow("rounds to two decimals") << qint64(1536 + 5) << "1.50KB";
    // The unit is chosen before rounding: 1048575 is under a megabyte, so it stays in KB, although
    // 1023.999 then rounds up to 1024.00.
    QTest::newRow("just below a megabyte") << qint64(1048575) << "1024.00KB";
    QTest::newRow("one megabyte") << qint64(1048576) << "1.00MB";
    // Megabytes are the largest unit, so the number just grows: 5368709120 / 1048576 is 5120.
    QTest::newRow("five gigabytes") << qint64(5368709120LL) << "5120.00MB";
    // Taken as unsigned: a negative size lands among the megabytes.
    QTest::newRow("negative") << qint64(-1)
                              << QString::number(18446744073709551615.0 / 1048576.0, 'f', 2) + "MB";
}

void WidgetUtilitiesTest::FileSizeText()
{
    QFETCH(qint64, size);
    QFETCH(QString, text);
    QCOMPARE(GetFileSizeText(size), text);
}

void WidgetUtilitiesTest::FileTypeIcon_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("icon");
    QTest::newRow("pdf") << "report.pdf" << kImgFilePdf;
    QTest::newRow("upper-case pdf") << "REPORT.PDF" << kImgFilePdf;
    QTest::newRow("doc") << "a.doc" << kImgFileDoc;
    QTest::newRow("docx") << "plan.docx" << kImgFileDoc;
    QTest::newRow("ppt") << "slides.ppt" << kImgFilePpt;
    QTest::newRow("pptx mixed case") << "Slides.PptX" << kImgFilePpt;
    QTest::newRow("xls") << "sheet.xls" << kImgFileXls;
    QTest::newRow("xlsx") << "成员.xlsx" << kImgFileXls;
    // Only what follows the last dot counts, so the inner .pdf must not win.
    QTest::newRow("pdf inside zip") << "report.pdf.zip" << kImgFileOther;
    QTest::newRow("no extension") << "README" << kImgFileOther;
    QTest::newRow("extension only in the middle") << "docx-notes.txt" << kImgFileOther;
    QTest::newRow("empty") << "" << kImgFileOther;
}

void WidgetUtilitiesTest::FileTypeIcon()
{
    QFETCH(QString, name);
    QFETCH(QString, icon);
    QCOMPARE(GetFileTypeIconPath(name), icon);
    const QImage expected(icon);
    // An icon missing from the resources would load as a null image, and two null images compare
    // equal, so the next check could pass without any icon.
    QVERIFY2(!expected.isNull(), qPrintable(icon));
    // Images of different formats never compare equal, and a trip through QPixmap may change the
    // format, hence the conversion to that of the expected image.
    QCOMPARE(GetFileTypeIcon(name).toImage().convertToFormat(expected.format()), expected);
}

void WidgetUtilitiesTest::QrcodeDecodesToText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("side");
    QTest::newRow("short link") << "https://127.0.0.1:8443/org/abc" << 200;
    QTest::newRow("login state url")
        << "https://api.example.test/kqqrcode-login-state/?id=5f3c9a7e-41b2-4d8e-9a60-"
           "2b7f0e1c3d44"
        << 240;
    QTest::newRow("long circle share link")
        << "https://api.example.test/group_share/?group=8d1f2a3b4c5d6e7f8091a2b3c4d5e6f7&inviter="
           "0a1b2c3d4e5f60718293a4b5c6d7e8f9&from=desktop&name=%E6%95%99%E7%A0%94%E7%BB%84"
        << 300;
    QTest::newRow("chinese text") << QString::fromUtf8("教研组：分享圈 Velora交流中心") << 220;
    // 157 is prime, so the modules of a code this small cannot all be the same whole number of
    // pixels wide; it must still decode.
    QTest::newRow("size not a multiple of modules") << "https://a.test/x?y=1" << 157;
}

void WidgetUtilitiesTest::QrcodeDecodesToText()
{
    QFETCH(QString, text);
    QFETCH(int, side);
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    // A missing decoder fails the test instead of skipping it, so a run without it cannot pass
    // unnoticed.
    if (zbarimg.isEmpty()) {
        QFAIL("zbarimg (zbar-tools) is needed to decode the QR codes");
    }

    const QPixmap pixmap = CreateQrcodePixmap(text, QSize(side, side));
    QCOMPARE(pixmap.size(), QSize(side, side));

    // The picture has no quiet zone: its users lay it on white, as here.
    QImage framed(side + 80, side + 80, QImage::Format_RGB32);
    framed.fill(Qt::white);
    QPainter painter(&framed);
    painter.drawPixmap(40, 40, pixmap);
    // Painting has to end before the image is saved.
    painter.end();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("code.png"));
    QVERIFY(framed.save(file));

    QProcess process;
    // The output is compared whole, without trimming, so these options must leave nothing in it
    // but the bytes of the code.
    process.start(zbarimg, {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sbinary"), file});
    // Also false when the program could not be started, not just after 30 seconds.
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    QByteArray decoded = process.readAllStandardOutput();
    // Decoding as UTF-8 makes the Chinese row check the encoding inside the code as well.
    QCOMPARE(QString::fromUtf8(decoded), text);
}

void WidgetUtilitiesTest::QrcodeFillsSizeWithoutQuietZone()
{
    const QImage image = CreateQrcodePixmap(QStringLiteral("https://a.test/"), QSize(250, 250)).toImage();
    // The finder pattern starts at the very corner.
    QCOMPARE(QColor(image.pixel(1, 1)), QColor(Qt::black));
    // With 25 modules of 10 px, pixel 248 lies in the last module (240 to 249). This and the next
    // line hit the outer corners of the other two finder patterns, which any margin left at the
    // right or bottom would turn white.
    QCOMPARE(QColor(image.pixel(248, 1)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(1, 248)), QColor(Qt::black));
    // Version 2 at least: 25 modules across, so the finder's white ring lies
    // one module (10 px) in.
    QCOMPARE(QColor(image.pixel(15, 15)), QColor(Qt::white));
    // Pixel 25 is in the third module (20 to 29), where the finder's solid centre begins.
    QCOMPARE(QColor(image.pixel(25, 25)), QColor(Qt::black));
}
