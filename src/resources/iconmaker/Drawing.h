#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <functional>

// Building blocks shared by the icon table: backgrounds, text and shadows.
namespace drawing {

// Colours of the client, as its style sheets use them.
namespace colour {
const QColor kBlue(0x21, 0x6A, 0xE9);
const QColor kBlueDark(0x15, 0x56, 0xC7);
const QColor kBlueLight(0xC7, 0xDC, 0xFF);
const QColor kBluePale(0xE8, 0xF0, 0xFD);
const QColor kSlate(0x73, 0x8D, 0xBA);
const QColor kSlateLight(0xA8, 0xB7, 0xD1);
const QColor kGrey(0x99, 0x99, 0x99);
const QColor kGreyDark(0x66, 0x66, 0x66);
const QColor kGreyLight(0xCC, 0xCC, 0xCC);
const QColor kPanel(0xE5, 0xE5, 0xE5);
const QColor kPanelLight(0xF5, 0xF5, 0xF5);
const QColor kText(0x33, 0x33, 0x33);
const QColor kRed(0xBA, 0x29, 0x3B);
const QColor kRedLight(0xF6, 0x74, 0x74);
const QColor kGreen(0x2B, 0xB6, 0x73);
const QColor kOrange(0xF5, 0xA6, 0x23);
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kVeil(0, 0, 0, 110);
}  // namespace colour

using GlyphFn = std::function<void(QPainter&)>;

// Draws a glyph into the centre of rect, filling the given share of its side.
void GlyphIn(QPainter& p, const QRectF& rect, qreal share, const GlyphFn& glyph);

void Disc(QPainter& p, const QRectF& rect, const QColor& fill);
void Ring(QPainter& p, const QRectF& rect, const QColor& stroke, qreal width,
          const QColor& fill = Qt::transparent);

// Text in the CJK font every Debian machine of the client has.
void Text(QPainter& p, const QRectF& rect, const QString& text, qreal pixel_size, const QColor& colour,
          bool bold = false, int align = Qt::AlignCenter);

// A soft drop shadow of a rounded rectangle: rect blurred by radius.
void Shadow(QImage& image, const QRectF& rect, qreal corner, int radius, const QColor& colour);

// A hand-drawn looking bubble (dashed rounded outline) and a curved arrow.
void DashedBubble(QPainter& p, const QRectF& rect, qreal width);
void CurvedArrow(QPainter& p, const QPointF& from, const QPointF& to, qreal bend, qreal width);

}  // namespace drawing
