/*
 * Exercises a circular progress bar in three respects: how range and value constrain each other,
 * how the format becomes text, and what is painted. Range and text are read back through the bar's
 * methods, whereas painting is tested by rendering into an image and probing one pixel per
 * quadrant. A subclass that counts paint events shows whether setting an unchanged property causes
 * a repaint. Each test creates its own bar, so the expected values start from the defaults: range
 * 0 to 100, value 25.
 */
#include "RoundProgressBarTest.h"

#include "Screenshots.h"
#include "widgets/QRoundProgressBar.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QtMath>

namespace {

// Counts paint events before passing them on, so the bar still paints as usual.
class CountingBar : public QRoundProgressBar {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        QRoundProgressBar::paintEvent(event);
    }
};

// The download indicator's look: white track, blue value.
void SetDownloadPalette(QRoundProgressBar* bar)
{
    // Starts from the bar's current palette, so roles not set here, such as Text, keep their
    // colours and can be changed later by the caller.
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xFF));
    palette.setColor(QPalette::Shadow, QColor(0x21, 0x6A, 0xE9));
    palette.setColor(QPalette::Highlight, QColor(0x21, 0x6A, 0xE9));
    palette.setColor(QPalette::AlternateBase, Qt::white);
    bar->setPalette(palette);
}

// The value colour 0x216AE9 has red 33 and blue 233 and passes. White fails on red, and an
// unpainted transparent pixel fails on blue.
bool IsBlue(QRgb pixel)
{
    return qBlue(pixel) > 200 && qRed(pixel) < 80;
}

}  // namespace

void RoundProgressBarTest::RangeAndValue_data()
{
    // A small script of setter names followed by their arguments, run from left to right on a new
    // bar.
    QTest::addColumn<QString>("calls");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("value");
    QTest::newRow("defaults") << "" << 0.0 << 100.0 << 25.0;
    QTest::newRow("reversed range is swapped") << "range 100 0" << 0.0 << 100.0 << 25.0;
    QTest::newRow("value above maximum clamps") << "value 150" << 0.0 << 100.0 << 100.0;
    QTest::newRow("value below minimum clamps") << "value -3" << 0.0 << 100.0 << 0.0;
    // The value starts at 25, so it moves to the nearer end of the new range, 40.
    QTest::newRow("range pulls value up") << "range 40 60" << 40.0 << 60.0 << 40.0;
    QTest::newRow("range pulls value down") << "value 90 range 0 50" << 0.0 << 50.0 << 50.0;
    // With the maximum still 100, a minimum of 200 gives the range 100 to 200, and the value 25 is
    // raised to 100.
    QTest::newRow("minimum above maximum swaps") << "min 200" << 100.0 << 200.0 << 100.0;
    QTest::newRow("maximum below minimum swaps") << "max -5" << -5.0 << 0.0 << 0.0;
    // The order matters: with the value set first, 1024 would be clamped to 100 and stay there
    // when the maximum grows.
    QTest::newRow("maximum grows with file size") << "max 4096 value 1024" << 0.0 << 4096.0 << 1024.0;
    QTest::newRow("int overload") << "ivalue 7" << 0.0 << 100.0 << 7.0;
}

void RoundProgressBarTest::RangeAndValue()
{
    QFETCH(QString, calls);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, value);

    QRoundProgressBar bar;
    const QStringList words = calls.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Each branch also consumes its arguments by advancing i. A word that matches no setter is
    // skipped silently, so a misspelt call leaves the bar unchanged instead of reporting an error.
    for (int i = 0; i < words.size(); ++i) {
        const QString& call = words.at(i);
        if (call == QLatin1String("range")) {
            bar.setRange(words.at(i + 1).toDouble(), words.at(i + 2).toDouble());
            i += 2;
        } else if (call == QLatin1String("min")) {
            bar.setMinimum(words.at(++i).toDouble());
        } else if (call == QLatin1String("max")) {
            bar.setMaximum(words.at(++i).toDouble());
        } else if (call == QLatin1String("value")) {
            bar.setValue(words.at(++i).toDouble());
        } else if (call == QLatin1String("ivalue")) {
            // The int argument selects the other overload of setValue.
            bar.setValue(words.at(++i).toInt());
        }
    }
    QCOMPARE(bar.minimum(), minimum);
    QCOMPARE(bar.maximum(), maximum);
    QCOMPARE(bar.value(), value);
}

void RoundProgressBarTest::Text_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("default percent") << "%p%" << 100.0 << 25.0 << "25.0%";
    QTest::newRow("percent of a larger range") << "%p%" << 200.0 << 50.0 << "25.0%";
    // %m stands for the number of steps, which is the range plus one: 0 to 9 gives 10.0, and 0 to
    // 4 below gives 5.0.
    QTest::newRow("value and steps") << "%v / %m" << 9.0 << 3.0 << "3.0 / 10.0";
    QTest::newRow("case-sensitive placeholders") << "%V %P" << 100.0 << 10.0 << "%V %P";
    QTest::newRow("all three") << "%v|%p|%m" << 4.0 << 1.0 << "1.0|25.0|5.0";
    // The range has zero width here, so a plain division for the percentage would be 0 / 0.
    QTest::newRow("empty range shows no NaN") << "%p%" << 0.0 << 0.0 << "0.0%";
    QTest::newRow("empty format") << "" << 100.0 << 50.0 << "";
}

void RoundProgressBarTest::Text()
{
    QFETCH(QString, format);
    QFETCH(double, maximum);
    QFETCH(double, value);
    QFETCH(QString, text);
    QRoundProgressBar bar;
    bar.setFormat(format);
    bar.setRange(0, maximum);
    bar.setValue(value);
    QCOMPARE(bar.valueToText(bar.value()), text);
}

void RoundProgressBarTest::PaintsValueClockwiseFromTop_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<double>("value");
    // Points at 60 % of the radius in each quadrant, clockwise from the top:
    // upper right, lower right, lower left, upper left.
    QTest::addColumn<QString>("blue_quadrants");
    QTest::newRow("pie at minimum draws the track only") << 1 << 0.0 << "----";
    // A quarter sweeps from 0 to 90 degrees and so covers the probe at 45 but not the one at 135.
    QTest::newRow("pie quarter") << 1 << 25.0 << "x---";
    QTest::newRow("pie half") << 1 << 50.0 << "xx--";
    QTest::newRow("pie full circle at maximum") << 1 << 100.0 << "xxxx";
    // Three quarters sweep 270 degrees: the probes at 45, 135 and 225 are covered, the one at 315
    // is not.
    QTest::newRow("ring three quarters") << 0 << 75.0 << "xxx-";
}

void RoundProgressBarTest::PaintsValueClockwiseFromTop()
{
    QFETCH(int, style);
    QFETCH(double, value);
    QFETCH(QString, blue_quadrants);

    QRoundProgressBar bar;
    SetDownloadPalette(&bar);
    bar.setBarStyle(style);
    // An empty format keeps text from being drawn over the probed pixels.
    bar.setFormat(QString());
    bar.setValue(value);
    bar.resize(200, 200);
    QImage image(200, 200, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; clearing it keeps leftovers from being read as blue
    // where the bar paints nothing.
    image.fill(Qt::transparent);
    bar.render(&image);

    // For the ring, probe inside the band between inner and outer circle.
    const double radius = style == 0 ? 0.87 * 99 : 0.6 * 99;
    QString seen;
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        const double angle = qDegreesToRadians(45.0 + 90.0 * quadrant);  // clockwise from the top
        // Sine goes with x and cosine with y because the angle starts at the top, and y is
        // subtracted because it grows downwards. For the pie the radius is 59.4, so the first
        // probe is at (142, 58).
        const int x = qRound(100 + radius * qSin(angle));
        const int y = qRound(100 - radius * qCos(angle));
        seen += IsBlue(image.pixel(x, y)) ? QLatin1Char('x') : QLatin1Char('-');
    }
    QCOMPARE(seen, blue_quadrants);
}

void RoundProgressBarTest::RepaintsOnlyOnChange()
{
    CountingBar bar;
    bar.resize(64, 64);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QTRY_VERIFY(bar.paints > 0);
    bar.setValue(40.0);
    QTRY_VERIFY(bar.paints > 1);
    // By now both the first paint and the one caused by the change from 25 to 40 have arrived, so
    // a further paint can only come from the calls below.
    const int settled = bar.paints;
    bar.setValue(40.0);
    bar.setFormat(bar.format());
    bar.setBarStyle(bar.barStyle());
    // Repaints are queued as events, so they have to be processed before an unchanged count proves
    // anything.
    QCoreApplication::processEvents();
    QCOMPARE(bar.paints, settled);
}

void RoundProgressBarTest::Screenshot()
{
    QWidget panel;
    panel.setStyleSheet(QStringLiteral("background: white;"));
    auto* layout = new QHBoxLayout(&panel);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(32);
    const struct {
        int style;
        double value;
        QString format;
        int side;
    } looks[] = {
        {QRoundProgressBar::BarStyleRing, 62.5, QStringLiteral("%p%"), 120},
        {QRoundProgressBar::BarStylePie, 40, QString(), 120},
        {QRoundProgressBar::BarStyleLine, 80, QStringLiteral("%p%"), 120},
        {QRoundProgressBar::BarStylePie, 70, QString(), 26},
    };
    for (const auto& look : looks) {
        auto* bar = new QRoundProgressBar(&panel);
        SetDownloadPalette(bar);
        // The palette is white for Base and would not stand out on the white panel, so the ring
        // gets a grey one. Shadow is greyed here as well, while the line style further down keeps
        // it blue.
        if (look.style == QRoundProgressBar::BarStyleRing) {
            QPalette palette = bar->palette();
            palette.setColor(QPalette::Base, QColor(0xE5, 0xE5, 0xE5));
            palette.setColor(QPalette::Shadow, QColor(0xE5, 0xE5, 0xE5));
            palette.setColor(QPalette::Text, QColor(0x33, 0x33, 0x33));
            bar->setPalette(palette);
        }
        if (look.style == QRoundProgressBar::BarStyleLine) {
            QPalette palette = bar->palette();
            palette.setColor(QPalette::Base, QColor(0xE5, 0xE5, 0xE5));
            palette.setColor(QPalette::Text, QColor(0x33, 0x33, 0x33));
            bar->setPalette(palette);
        }
        bar->setBarStyle(look.style);
        bar->setFormat(look.format);
        bar->setValue(look.value);
        // A fixed size keeps the layout from stretching the bars, which matters most for the
        // 26-pixel pie.
        bar->setFixedSize(look.side, look.side);
        layout->addWidget(bar, 0, Qt::AlignVCenter);
    }
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QVERIFY(!SaveScreenshot(&panel, QStringLiteral("round_progress_bar")).isEmpty());
}
