/*
 * Checks the pictures and the Chinese translation built into the program through Qt's resource
 * system. The VL_RESOURCE_PATHS macro list drives two of the cases: one decodes the picture behind
 * each constant, the other compares the list with what the bundle really contains, in both
 * directions. The remaining cases cover path spelling, the animated picture and a few translated
 * texts. A picture added to the bundle without a constant, or a constant without its picture,
 * therefore fails here.
 */
#include "ResourceBundleTest.h"

#include "common/constants/ResourcePaths.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QImage>
#include <QImageReader>
#include <QMovie>
#include <QSet>
#include <QTest>
#include <QTranslator>

namespace {

// The macro list is expanded with a local macro that appends the constant and ignores the path, so
// a new entry in the list is picked up without a change here.
QStringList AllPaths()
{
    QStringList paths;
#define VL_COLLECT_PATH(name, path) paths.append(name);
    VL_RESOURCE_PATHS(VL_COLLECT_PATH)
#undef VL_COLLECT_PATH
    return paths;
}

// The number of distinct colours, counting up to a small limit.
int DistinctColours(const QImage& image, int limit)
{
    QSet<QRgb> seen;
    // In this format a pixel is one QRgb, which makes the cast of the scan line below valid
    // whatever format the file had.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // Both loops stop at the limit, so a large picture is rarely scanned to its end. Pixels that
    // differ only in alpha count as different colours.
    for (int y = 0; y < argb.height() && seen.size() < limit; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width() && seen.size() < limit; ++x)
            seen.insert(line[x]);
    }
    return seen.size();
}

}  // namespace

void ResourceBundleTest::EveryPathHoldsAPicture_data()
{
    QTest::addColumn<QString>("path");
// The row takes its name from the constant, so a failure tells which one is broken.
#define VL_PATH_ROW(name, path) QTest::newRow(#name) << name;
    VL_RESOURCE_PATHS(VL_PATH_ROW)
#undef VL_PATH_ROW
}

void ResourceBundleTest::EveryPathHoldsAPicture()
{
    QFETCH(QString, path);
    QImageReader reader(path);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(path + QLatin1String(": ") + reader.errorString()));
    QVERIFY(image.width() >= 14 && image.height() >= 14);
    // A drawn picture has a shape and soft edges; a blank square one colour.
    QVERIFY2(DistinctColours(image, 3) >= 3, qPrintable(path));
    // Parts of the picture are painted, not everything transparent.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // More than one pixel in 200 must be fairly opaque: a 100 x 100 picture passes with 51 such
    // pixels and fails with 50, as 50 * 200 only equals 10000.
    int opaque = 0;
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            opaque += qAlpha(line[x]) > 128 ? 1 : 0;
    }
    QVERIFY2(opaque * 200 > argb.width() * argb.height(), qPrintable(path));
}

void ResourceBundleTest::DoubledSlashNamesTheSameFile()
{
    QVERIFY(kImgShowMenu.startsWith(QLatin1String("://")));
    const QImage doubled(kImgShowMenu);
    const QImage single(QStringLiteral(":/resources/institutemanagement/show_menu.png"));
    QVERIFY(!doubled.isNull());
    QCOMPARE(doubled, single);
}

void ResourceBundleTest::EveryBundledPictureHasAConstant()
{
    QSet<QString> constants;
    for (QString path : AllPaths()) {
        // The iterator below gives paths with one slash, so "://resources/a.png" becomes
        // ":/resources/a.png" before the sets are compared.
        if (path.startsWith(QLatin1String("://")))
            path = QStringLiteral(":/") + path.mid(3);
        // Two constants for the same file fail here, even when they differ only in the doubled
        // slash.
        QVERIFY2(!constants.contains(path), qPrintable(path));
        constants.insert(path);
    }
    QSet<QString> bundled;
    QDirIterator it(QStringLiteral(":/resources"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        bundled.insert(it.next());
    // The translation lies in the same folder tree but is no picture, so it needs no entry in the
    // list.
    bundled.remove(kZhCnTranslation);
    const QSet<QString> without_constant = bundled - constants;
    const QSet<QString> not_bundled = constants - bundled;
    QVERIFY2(without_constant.isEmpty(),
             qPrintable(QStringList(without_constant.values()).join(QLatin1Char(' '))));
    QVERIFY2(not_bundled.isEmpty(), qPrintable(QStringList(not_bundled.values()).join(QLatin1Char(' '))));
}

void ResourceBundleTest::VoiceAnimationHasSeveralFrames()
{
    QMovie movie(kImgVoicePlaying);
    QVERIFY(movie.isValid());
    QVERIFY(movie.frameCount() > 1);
    // The movie was not started, so this first jump loads the first frame and the next one the
    // second.
    QVERIFY(movie.jumpToNextFrame());
    const QImage first = movie.currentImage();
    QVERIFY(movie.jumpToNextFrame());
    QVERIFY(!movie.currentImage().isNull());
    QVERIFY(movie.currentImage() != first);
}

void ResourceBundleTest::TranslationLoadsFromTheBundle_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("chinese");
    QTest::newRow("line edit copy") << QStringLiteral("QLineEdit") << QStringLiteral("&Copy")
                                    << QStringLiteral("复制(&C)");
    QTest::newRow("line edit select all")
        << QStringLiteral("QLineEdit") << QStringLiteral("Select All") << QStringLiteral("全选");
    QTest::newRow("text edit paste") << QStringLiteral("QWidgetTextControl") << QStringLiteral("&Paste")
                                     << QStringLiteral("粘贴(&P)");
    QTest::newRow("dialog ok") << QStringLiteral("QPlatformTheme") << QStringLiteral("OK")
                               << QStringLiteral("确定");
    QTest::newRow("dialog cancel") << QStringLiteral("QPlatformTheme") << QStringLiteral("Cancel")
                                   << QStringLiteral("取消");
}

void ResourceBundleTest::TranslationLoadsFromTheBundle()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, chinese);
    QTranslator translator;
    QVERIFY(translator.load(kZhCnTranslation, QString(), QString(), QString()));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    const QString translated =
        QCoreApplication::translate(context.toLatin1().constData(), source.toLatin1().constData());
    // Removed before the comparison, because QCOMPARE leaves the function on a mismatch.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(translated, chinese);
}
