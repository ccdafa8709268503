// Renders a 20-page slide deck to 1920 px wide page images with PdfEntity and
// with `mutool draw` (Debian's mupdf-tools) on the same pages and size, and
// prints both timings and their ratio:
//   bench_pdf [runs]
// Each figure is the median of the runs (default 5) after one warm-up run;
// every run opens the document afresh, as mutool does.
//
//   bench_pdf hostile [case...]
// reads documents made to take a reader's memory and time (HostileCases.h).

#include "HostileCases.h"
#include "media/PageImageFile.h"
#include "media/PdfEntity.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Fixes the deck's length for all sides: WriteDeck draws this many pages, RenderOurs rejects any
// other count, and mutool is asked for the range 1 to this number.
constexpr int kPages = 20;
// Twice the deck's 960 x 540 page in both directions, so a page fills the box exactly. mutool is
// given the width alone and keeps the proportions.
const QSize kBox(1920, 1080);

// A picture that does not compress to nothing: gradients and noise.
QImage MakePhoto(int seed)
{
    QImage photo(640, 360, QImage::Format_RGB32);
    // Seeded with the page number, so each page has a picture of its own and every run of the
    // program draws the same ones.
    QRandomGenerator random(seed);
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            // From 0 to 39, one value for all three channels of a pixel. The remainder below wraps
            // sums past 255: with seed 0, x = 639 gives 639 * 255 / 640 = 254, and noise 39 makes
            // 293, stored as 37.
            const int noise = int(random.bounded(40));
            line[x] = qRgb((x * 255 / photo.width() + seed * 13 + noise) % 256,
                           (y * 255 / photo.height() + noise) % 256, (128 + seed * 29 + noise) % 256);
        }
    }
    return photo;
}

// Slides as a report has them: a background, a title, bullet text with
// Chinese, a bar chart of vector shapes and a photo.
bool WriteDeck(const QString& path)
{
    QPdfWriter writer(path);
    // At 72 dots per inch one painter unit is one point, so the coordinates below are points on a
    // 960 x 540 page. Resolution, page size and margins are set before the painter begins, since
    // it takes its coordinate system from them.
    writer.setResolution(72);
    // ExactMatch keeps the size as given instead of snapping to a standard paper size close to it.
    writer.setPageSize(QPageSize(QSizeF(960, 540), QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    for (int page = 0; page < kPages; ++page) {
        // Beginning the painter already opens the first page. A newPage() before it would leave a
        // blank one and make 21 pages, which RenderOurs would reject.
        if (page > 0)
            writer.newPage();
        QLinearGradient background(0, 0, 960, 540);
        background.setColorAt(0, QColor(240, 244, 250));
        // Blue falls by 3 a page, down to 240 - 57 = 183 on the last, so it stays in the valid
        // range for 20 pages.
        background.setColorAt(1, QColor(200, 215, 240 - page * 3));
        painter.fillRect(QRectF(0, 0, 960, 540), background);

        painter.setPen(QColor(20, 40, 90));
        painter.setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 30, QFont::Bold));
        painter.drawText(QRectF(40, 24, 880, 50),
                         QString::fromUtf8("第 %1 页：季度报告 Quarterly review").arg(page + 1));
        painter.setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 15));
        for (int line = 0; line < 7; ++line)
            painter.drawText(QPointF(50, 115 + line * 28),
                             QString::fromUtf8("• 要点 %1.%2 — 组织成员增长与活动参与情况 (item %2)")
                                 .arg(page + 1)
                                 .arg(line + 1));

        for (int bar = 0; bar < 12; ++bar) {
            // Between 40 and 189: bar 3 on page index 2 gives 40 + (111 + 22) % 150 = 173. The
            // tallest bar tops out at y = 311, below the last bullet line, whose baseline is at
            // 115 + 6 * 28 = 283.
            const qreal height = 40 + (bar * 37 + page * 11) % 150;
            painter.fillRect(QRectF(50 + bar * 30, 500 - height, 22, height),
                             QColor::fromHsv((bar * 30) % 360, 160, 220));
        }
        // The points sit above the bars' middles: a bar starts at 50 + 30n and is 22 wide, hence
        // 61 + 30n.
        QPolygonF trend;
        for (int point = 0; point < 12; ++point)
            trend << QPointF(61 + point * 30, 330 + ((point * 53 + page * 7) % 90));
        painter.setPen(QPen(QColor(200, 40, 40), 3));
        painter.drawPolyline(trend);

        painter.drawImage(QRectF(480, 300, 440, 220), MakePhoto(page));
    }
    // Ending the painter is what completes the PDF, so its result decides whether the deck can be
    // used.
    return painter.end();
}

// The largest difference of one colour channel between two page images.
int LargestDifference(const QString& a, const QString& b)
{
    // Both are brought to one format without premultiplied alpha, so that equal colours compare
    // equal whatever format the PNG reader chose.
    const QImage first = QImage(a).convertToFormat(QImage::Format_ARGB32);
    const QImage second = QImage(b).convertToFormat(QImage::Format_ARGB32);
    // Files that cannot be read or differ in size count as the worst case, 255, the same value as
    // a black pixel against a white one. A second image that failed to load is caught by its empty
    // size.
    if (first.isNull() || first.size() != second.size())
        return 255;
    int largest = 0;
    for (int y = 0; y < first.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(second.constScanLine(y));
        for (int x = 0; x < first.width(); ++x) {
            largest = qMax(largest, qAbs(qRed(p[x]) - qRed(q[x])));
            largest = qMax(largest, qAbs(qGreen(p[x]) - qGreen(q[x])));
            largest = qMax(largest, qAbs(qBlue(p[x]) - qBlue(q[x])));
            largest = qMax(largest, qAbs(qAlpha(p[x]) - qAlpha(q[x])));
        }
    }
    return largest;
}

// Takes a copy, so sorting leaves the caller's list alone. The list must not be empty. For an even
// count it gives the upper of the two middle values: 10, 20, 30, 40 gives 30.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs the measured work once to warm up, then `runs` times; the median in ms.
double Measure(int runs, const std::function<bool()>& work)
{
    // The warm-up is not timed, but its failure counts. -1 is free to mean failure because a
    // measured time is never negative; one failed run discards the whole measurement. `runs` must
    // be at least 1, which main sees to.
    if (!work())
        return -1;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!work())
            return -1;
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return Median(times);
}

bool RenderOurs(const QString& deck, const QString& png_dir)
{
    PdfEntity entity(deck);
    // The page count is checked too, so that a document read only in part cannot pass for a fast
    // rendering.
    if (!entity.Open() || entity.page_count != kPages)
        return false;
    for (int page = 0; page < entity.page_count; ++page) {
        const QImage image = entity.RenderPage(page, kBox);
        // Also catches a page that failed to render, since a null image has width 0.
        if (image.width() != kBox.width())
            return false;
        // An empty folder name means render only. The files are numbered from 1, like those mutool
        // writes, so main can compare page1.png from both.
        if (!png_dir.isEmpty() &&
            !WritePageImagePng(image, QDir(png_dir).filePath(QStringLiteral("page%1.png").arg(page + 1))))
            return false;
    }
    return true;
}

// Counterpart of RenderOurs with the same pages, width and RGBA output. Each call starts a new
// process, so its start is part of the measured time.
bool RenderMutool(const QString& deck, const QString& png_dir)
{
    QStringList arguments{QStringLiteral("draw"),        QStringLiteral("-q"), QStringLiteral("-w"),
                          QString::number(kBox.width()), QStringLiteral("-c"), QStringLiteral("rgba")};
    // mutool itself replaces %d with the page number; without -o no output file is named, which is
    // the variant timed as "render to memory".
    if (!png_dir.isEmpty())
        arguments << QStringLiteral("-o") << QDir(png_dir).filePath(QStringLiteral("page%d.png"));
    arguments << deck << QStringLiteral("1-%1").arg(kPages);
    QProcess mutool;
    mutool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mutool.start(QStringLiteral("mutool"), arguments);
    // The limit is ten minutes for the whole deck. The exit status is checked before the code,
    // because the exit code means nothing after a crash.
    return mutool.waitForFinished(600000) && mutool.exitStatus() == QProcess::NormalExit &&
           mutool.exitCode() == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Has to happen before the QGuiApplication is made, which picks its platform then. `offscreen`
    // lets the program run without a display; a value set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // `hostile` passes this program's own path on, so that RunAll can start it again with `case`,
    // the branch below. value() gives an empty string for a missing argument, so `case` without a
    // name ends as an unknown case.
    if (arguments.value(1) == QLatin1String("hostile"))
        return hostile_bench::RunAll(app.applicationFilePath(), arguments.mid(2));
    if (arguments.value(1) == QLatin1String("case"))
        return hostile_bench::RunCase(arguments.value(2), arguments.value(3));
    // Text that is not a number converts to 0 and is raised to 1, so Measure has at least one time
    // to take the median of.
    const int runs = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 5;
    if (QStandardPaths::findExecutable(QStringLiteral("mutool")).isEmpty()) {
        std::fprintf(stderr, "mutool not found (Debian package mupdf-tools)\n");
        return 1;
    }

    QTemporaryDir dir;
    const QString deck = dir.filePath(QStringLiteral("deck.pdf"));
    const QString ours_png = dir.filePath(QStringLiteral("ours"));
    const QString mutool_png = dir.filePath(QStringLiteral("mutool"));
    QDir().mkpath(ours_png);
    QDir().mkpath(mutool_png);
    if (!dir.isValid() || !WriteDeck(deck)) {
        std::fprintf(stderr, "cannot write the test deck\n");
        return 1;
    }

    // One measurement after the other, so that the two renderers do not compete for the processor.
    // The runs that write files replace the same names each time, leaving the last run's pages for
    // the comparison below.
    const double ours_memory = Measure(runs, [&] { return RenderOurs(deck, QString()); });
    const double mutool_memory = Measure(runs, [&] { return RenderMutool(deck, QString()); });
    const double ours_files = Measure(runs, [&] { return RenderOurs(deck, ours_png); });
    const double mutool_files = Measure(runs, [&] { return RenderMutool(deck, mutool_png); });
    if (ours_memory < 0 || mutool_memory < 0 || ours_files < 0 || mutool_files < 0) {
        std::fprintf(stderr, "a rendering failed\n");
        return 1;
    }
    // Both wrote the same pages at the same size.
    const QString ours_first = QDir(ours_png).filePath(QStringLiteral("page1.png"));
    const QString mutool_first = QDir(mutool_png).filePath(QStringLiteral("page1.png"));
    // Reads the size from the image file's header; the pixels are decoded later, in
    // LargestDifference.
    const QSize ours_size = QImageReader(ours_first).size();
    const QSize mutool_size = QImageReader(mutool_first).size();
    // BENCH_PDF_KEEP names a folder that keeps the deck and both first pages.
    const QString keep = qEnvironmentVariable("BENCH_PDF_KEEP");
    if (!keep.isEmpty() && QDir().mkpath(keep)) {
        QFile::copy(deck, QDir(keep).filePath(QStringLiteral("deck.pdf")));
        QFile::copy(ours_first, QDir(keep).filePath(QStringLiteral("ours-page1.png")));
        QFile::copy(mutool_first, QDir(keep).filePath(QStringLiteral("mutool-page1.png")));
    }

    std::printf("PDF rendering: %d pages of 960 x 540 pt to %d px wide RGBA images, median of %d runs\n",
                kPages, kBox.width(), runs);
    std::printf("page images: ours %dx%d, mutool %dx%d, largest channel difference on page 1: %d\n",
                ours_size.width(), ours_size.height(), mutool_size.width(), mutool_size.height(),
                LargestDifference(ours_first, mutool_first));
    // The ratio is PdfEntity's time divided by mutool's: below 1 PdfEntity is faster, so 150 ms
    // against 300 ms prints 0.50.
    std::printf("%-28s %12s %14s %8s\n", "", "PdfEntity", "mutool draw", "ratio");
    std::printf("%-28s %9.1f ms %11.1f ms %8.2f\n", "render to memory", ours_memory, mutool_memory,
                ours_memory / mutool_memory);
    std::printf("%-28s %9.1f ms %11.1f ms %8.2f\n", "render and write PNG files", ours_files, mutool_files,
                ours_files / mutool_files);
    std::printf("per page, render to memory: ours %.1f ms, mutool %.1f ms\n", ours_memory / kPages,
                mutool_memory / kPages);
    return 0;
}
