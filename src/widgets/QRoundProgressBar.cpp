/*
 * Draws a round progress indicator as a ring, a pie or a line, with an optional text in the
 * middle. Setters store the new state and ask for a repaint; paintEvent then derives the geometry
 * and paints background, track, value, inner disc and text in that order, each over the one
 * before. The format is scanned for placeholders when it changes, and the result is kept in
 * update_flags_ for painting. Range changes keep the bounds ordered and the value between them.
 */
#include "widgets/QRoundProgressBar.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

QRoundProgressBar::QRoundProgressBar(QWidget* parent) : QWidget(parent) {}

QRoundProgressBar::~QRoundProgressBar() = default;

void QRoundProgressBar::setBarStyle(int style)
{
    if (style == bar_style_) {
        return;
    }
    bar_style_ = style;
    update();
}

void QRoundProgressBar::setFormat(const QString& format)
{
    if (format == format_) {
        return;
    }
    format_ = format;
    valueFormatChanged();
}

void QRoundProgressBar::ClampValue()
{
    if (value_ < min_) {
        value_ = min_;
    } else if (value_ > max_) {
        value_ = max_;
    }
}

// Reversed bounds are swapped, and the value is pulled into the new range. setMinimum and
// setMaximum pass through here too: setMinimum(150) on 0 to 100 gives 100 to 150, and a value of
// 40 becomes 100.
void QRoundProgressBar::setRange(double min, double max)
{
    min_ = min;
    max_ = max;
    if (min_ > max_) {
        std::swap(min_, max_);
    }
    ClampValue();
    update();
}

void QRoundProgressBar::setMinimum(double min)
{
    setRange(min, max_);
}

void QRoundProgressBar::setMaximum(double max)
{
    setRange(min_, max);
}

void QRoundProgressBar::setValue(double val)
{
    if (value_ == val) {
        return;
    }
    // std::clamp needs min_ <= max_, which setRange ensures. On 0 to 100 a value of 130 is kept as
    // 100.
    value_ = std::clamp(val, min_, max_);
    update();
}

void QRoundProgressBar::setValue(int val)
{
    // The cast selects the double overload; without it this would call itself without end.
    setValue(static_cast<double>(val));
}

void QRoundProgressBar::valueFormatChanged()
{
    update_flags_ = 0;
    if (format_.contains(QLatin1String("%v"))) {
        update_flags_ |= UpdateValue;
    }
    if (format_.contains(QLatin1String("%p"))) {
        update_flags_ |= UpdatePercent;
    }
    if (format_.contains(QLatin1String("%m"))) {
        update_flags_ |= UpdateMax;
    }
    update();
}

QString QRoundProgressBar::valueToText(double value) const
{
    QString text = format_;
    if (update_flags_ & UpdateValue) {
        text.replace(QLatin1String("%v"), QString::number(value, 'f', decimals_));
    }
    if (update_flags_ & UpdatePercent) {
        // An empty range shows 0 % instead of dividing by zero.
        const double span = max_ - min_;
        // On 0 to 200 a value of 50 gives 25, shown as 25.0 when decimals_ is 1.
        const double percent = span > 0 ? (value - min_) / span * 100.0 : 0.0;
        text.replace(QLatin1String("%p"), QString::number(percent, 'f', decimals_));
    }
    if (update_flags_ & UpdateMax) {
        text.replace(QLatin1String("%m"), QString::number(max_ - min_ + 1, 'f', decimals_));
    }
    return text;
}

void QRoundProgressBar::paintEvent(QPaintEvent*)
{
    // Despite its name this is a diameter, the shorter side of the widget. The circle sits in a
    // square at the top left, inset by one pixel: a side of 100 gives a square of 98 from (1, 1).
    const double outer_radius = std::min(width(), height());
    const QRectF base_rect(1, 1, outer_radius - 2, outer_radius - 2);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    drawBackground(painter, rect());

    QRectF inner_rect;
    double inner_radius = 0;
    calculateInnerRect(outer_radius, inner_rect, inner_radius);
    // An empty range has nothing to show but the track.
    const double span = max_ - min_;
    const double arc_step = span > 0 ? 360.0 / span * value_ : 0.0;

    drawBase(painter, base_rect, inner_rect);
    drawValue(painter, base_rect, value_, arc_step, inner_rect, inner_radius);
    drawInnerBackground(painter, inner_rect);
    drawText(painter, inner_rect, inner_radius, value_);
    painter.end();
}

void QRoundProgressBar::drawBackground(QPainter& painter, const QRectF& base_rect)
{
    painter.fillRect(base_rect, palette().window());
}

namespace {

QPen SolidPen(const QColor& color, double width)
{
    return QPen(QBrush(color), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

QRectF AdjustedByHalf(const QRectF& rect, double width)
{
    // A pen straddles its outline, so insetting by half its width keeps the stroke inside the
    // rectangle: width 4 moves each edge in by 2.
    const double half = width * 0.5;
    return rect.adjusted(half, half, -half, -half);
}

}  // namespace

void QRoundProgressBar::drawBase(QPainter& painter, const QRectF& base_rect, const QRectF& inner_rect)
{
    switch (bar_style_) {
        case BarStyleRing: {
            QPainterPath ring;
            // The hole lies inside both ellipses, an even count, so it stays unfilled.
            ring.setFillRule(Qt::OddEvenFill);
            ring.moveTo(base_rect.center());
            ring.addEllipse(base_rect);
            ring.addEllipse(inner_rect);
            painter.setPen(SolidPen(palette().shadow().color(), outline_pen_width_));
            painter.setBrush(palette().base());
            painter.drawPath(ring);
            break;
        }
        case BarStylePie:
            painter.setPen(SolidPen(palette().base().color(), outline_pen_width_));
            painter.setBrush(palette().base());
            painter.drawEllipse(base_rect);
            painter.setPen(SolidPen(palette().highlight().color(), data_pen_width_ * 0.5));
            painter.setBrush(Qt::NoBrush);
            // drawArc counts in sixteenths of a degree: 5760 is 360 * 16, the full circle.
            painter.drawArc(AdjustedByHalf(base_rect, outline_pen_width_), 0, 5760);
            break;
        case BarStyleLine:
            painter.setPen(SolidPen(palette().base().color(), outline_pen_width_));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(AdjustedByHalf(base_rect, outline_pen_width_));
            break;
        default:
            break;
    }
}

void QRoundProgressBar::drawValue(QPainter& painter, const QRectF& base_rect, double value, double arc_length,
                                  const QRectF& inner_rect, double inner_radius)
{
    if (value == min_) {
        return;
    }
    if (bar_style_ == BarStyleLine) {
        painter.setPen(SolidPen(palette().highlight().color(), data_pen_width_));
        painter.setBrush(Qt::NoBrush);
        // Grows clockwise from the null position.
        painter.drawArc(AdjustedByHalf(base_rect, outline_pen_width_), static_cast<int>(null_position_ * 16),
                        static_cast<int>(-arc_length * 16));
        return;
    }

    const QPointF center = base_rect.center();
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(center);
    // Unlike drawArc, arcTo takes plain degrees. Positive angles run counter-clockwise, so the
    // negative sweep goes clockwise; the call also joins the centre to the arc's start.
    path.arcTo(base_rect, null_position_, -arc_length);

    if (bar_style_ == BarStylePie) {
        path.lineTo(center);
        painter.setPen(SolidPen(palette().shadow().color(), data_pen_width_));
    } else {
        // The outer and inner wedges run in opposite directions, so under the winding rule they
        // cancel inside the inner circle and only the band is filled. The scaled points lie on the
        // wedge's own radii and add no area.
        QPointF current = path.currentPosition();
        current = center + (current - center) * inner_outer_rate_;
        path.lineTo(current);
        path.moveTo(center);
        path.arcTo(inner_rect, null_position_ - arc_length, arc_length);
        current = path.currentPosition();
        current = center + (current - center) * (2 - inner_outer_rate_);
        path.lineTo(current);
        painter.setPen(Qt::NoPen);
    }
    painter.setBrush(palette().highlight());
    painter.drawPath(path);
}

void QRoundProgressBar::calculateInnerRect(double outer_radius, QRectF& inner_rect, double& inner_radius)
{
    if (bar_style_ == BarStyleLine) {
        inner_radius = outer_radius - outline_pen_width_;
    } else {
        inner_radius = outer_radius * inner_outer_rate_;
    }
    // Both values are diameters: outer 100 at a rate of 0.75 gives 75, and a margin of 12.5 on
    // each side puts the centre at 50, the same as base_rect's.
    const double delta = (outer_radius - inner_radius) * 0.5;
    inner_rect = QRectF(delta, delta, inner_radius, inner_radius);
}

void QRoundProgressBar::drawInnerBackground(QPainter& painter, const QRectF& inner_rect)
{
    if (bar_style_ == BarStyleRing) {
        painter.setBrush(palette().alternateBase());
        painter.drawEllipse(inner_rect);
    }
}

void QRoundProgressBar::drawText(QPainter& painter, const QRectF& inner_rect, double inner_radius,
                                 double value)
{
    if (format_.isEmpty()) {
        return;
    }
    QFont text_font(font());
    // The text shrinks as decimals are added: 0.35 of the inner diameter with none, 0.27 with one,
    // never under 0.05. One decimal and a diameter of 75 give 20.25, cut to 20. The floor of 1
    // matters in a tiny widget, as Qt rejects a pixel size of zero.
    text_font.setPixelSize(
        std::max(1, static_cast<int>(std::max(0.35 - decimals_ * 0.08, 0.05) * inner_radius)));
    painter.setFont(text_font);
    painter.setPen(palette().text().color());
    painter.drawText(inner_rect, Qt::AlignCenter, valueToText(value));
}
