/*
 * Draws the simple shapes, captions and shadows that icons are put together from. The helpers that
 * take the caller's painter set their own pen and brush and restore its state afterwards, so one
 * call does not affect the next. Shadow works on the image's pixels and opens a painter of its
 * own, so no other painter may be active on that image when it is called.
 */
#include "Drawing.h"

#include "Glyphs.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QVector>
#include <QtMath>

namespace drawing {

// For a rect of 40 by 30 and a share of 0.5 the side is 15, centred in the rect. The box scales
// the painter until it goes out of scope, so it has to outlive the glyph call.
void GlyphIn(QPainter& p, const QRectF& rect, qreal share, const GlyphFn& glyph)
{
    const qreal side = qMin(rect.width(), rect.height()) * share;
    const QRectF box(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    glyph::Box mapped(p, box);
    glyph(p);
}

void Disc(QPainter& p, const QRectF& rect, const QColor& fill)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(rect);
    p.restore();
}

void Ring(QPainter& p, const QRectF& rect, const QColor& stroke, qreal width, const QColor& fill)
{
    p.save();
    p.setPen(QPen(stroke, width));
    p.setBrush(fill);
    // A pen straddles its path, so the ellipse is inset by half the width; at width 4 that is 2,
    // and the ring's outer edge just touches the rect.
    p.drawEllipse(rect.adjusted(width / 2, width / 2, -width / 2, -width / 2));
    p.restore();
}

void Text(QPainter& p, const QRectF& rect, const QString& text, qreal pixel_size, const QColor& colour,
          bool bold, int align)
{
    p.save();
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(qRound(pixel_size));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    // Shrink a caption that would not fit its box rather than clip it.
    while (font.pixelSize() > 6 && QFontMetricsF(font).horizontalAdvance(text) > rect.width())
        font.setPixelSize(font.pixelSize() - 1);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(rect, align, text);
    p.restore();
}

namespace {

// One horizontal and one vertical box-blur pass over the alpha channel.
void BlurAlpha(QVector<float>& alpha, int w, int h, int radius)
{
    // Each pass slides a sum of 2 * radius + 1 samples, adding the one that enters and taking off
    // the one that leaves. Clamped indexes repeat the edge pixel: with radius 1 the first sum is
    // a0 + a0 + a1. The second buffer is needed because samples behind the current pixel are read
    // again.
    QVector<float> tmp(alpha.size());
    const float norm = 1.0f / float(2 * radius + 1);
    for (int y = 0; y < h; ++y) {
        float sum = 0;
        for (int x = -radius; x <= radius; ++x)
            sum += alpha[y * w + qBound(0, x, w - 1)];
        for (int x = 0; x < w; ++x) {
            tmp[y * w + x] = sum * norm;
            sum +=
                alpha[y * w + qBound(0, x + radius + 1, w - 1)] - alpha[y * w + qBound(0, x - radius, w - 1)];
        }
    }
    for (int x = 0; x < w; ++x) {
        float sum = 0;
        for (int y = -radius; y <= radius; ++y)
            sum += tmp[qBound(0, y, h - 1) * w + x];
        for (int y = 0; y < h; ++y) {
            alpha[y * w + x] = sum * norm;
            sum += tmp[qBound(0, y + radius + 1, h - 1) * w + x] - tmp[qBound(0, y - radius, h - 1) * w + x];
        }
    }
}

}  // namespace

void Shadow(QImage& image, const QRectF& rect, qreal corner, int radius, const QColor& colour)
{
    QImage mask(image.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        // The block ends this painter before the mask's pixels are read.
        QPainter mp(&mask);
        mp.setRenderHint(QPainter::Antialiasing);
        mp.setPen(Qt::NoPen);
        mp.setBrush(Qt::black);
        mp.drawRoundedRect(rect, corner, corner);
    }
    const int w = image.width(), h = image.height();
    QVector<float> alpha(w * h);
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[y * w + x] = qAlpha(line[x]) / 255.0f;
    }
    // Three box passes approximate a gaussian.
    for (int i = 0; i < 3; ++i)
        BlurAlpha(alpha, w, h, qMax(1, radius / 3));
    // Not premultiplied, because the loop stores the full colour beside its alpha.
    QImage shadow(image.size(), QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int a = qBound(0, qRound(alpha[y * w + x] * colour.alpha()), 255);
            line[x] = qRgba(colour.red(), colour.green(), colour.blue(), a);
        }
    }
    // Drawn over what the image already holds, so the shadow has to come before the shape that
    // casts it.
    QPainter p(&image);
    p.drawImage(0, 0, shadow);
}

void DashedBubble(QPainter& p, const QRectF& rect, qreal width)
{
    p.save();
    QPen pen(colour::kWhite, width);
    pen.setStyle(Qt::CustomDashLine);
    // Dash lengths count in pen widths: at width 2 a dash is 8 and a gap 5, and the round caps
    // then take 2 from each gap.
    pen.setDashPattern({4, 2.5});
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const qreal r = qMin(rect.width(), rect.height()) / 2;
    p.drawRoundedRect(rect, r, r);
    p.restore();
}

void CurvedArrow(QPainter& p, const QPointF& from, const QPointF& to, qreal bend, qreal width)
{
    p.save();
    p.setPen(glyph::Stroke(colour::kWhite, width));
    p.setBrush(Qt::NoBrush);
    const QPointF mid = (from + to) / 2;
    const QPointF d = to - from;
    // As long as the line itself, so bend is a fraction of that length. From (0,0) to (100,0) with
    // bend 0.2 the control point is (50,20), below the line, and the curve bulges by 10.
    const QPointF normal(-d.y(), d.x());
    const QPointF control = mid + normal * bend;
    QPainterPath path;
    path.moveTo(from);
    path.quadTo(control, to);
    p.drawPath(path);
    // Head along the curve's end tangent.
    const QPointF t = to - control;
    const qreal len = qSqrt(t.x() * t.x() + t.y() * t.y());
    // When the end and the control point coincide, the head points right instead of dividing by
    // zero.
    const QPointF u = len > 0 ? t / len : QPointF(1, 0);
    const QPointF n(-u.y(), u.x());
    const qreal head = width * 5;
    QPainterPath tip;
    tip.moveTo(to - u * head + n * head * 0.6);
    tip.lineTo(to);
    tip.lineTo(to - u * head - n * head * 0.6);
    p.drawPath(tip);
    p.restore();
}

}  // namespace drawing
