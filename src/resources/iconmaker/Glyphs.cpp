/*
 * Draws small symbols on a grid of 24 by 24 units with y growing downwards. A Box maps that grid
 * onto the target square for as long as it lives, and the glyph functions called meanwhile use
 * plain grid coordinates. Each glyph sets its pen and brush before it draws, through Outline, Fill
 * or directly, and in general leaves them set; the Box's destructor puts the painter back. Glyphs
 * with a direction are written pointing right and turned by Rotated.
 */
#include "Glyphs.h"

#include <QPainterPath>
#include <QtMath>

namespace glyph {

// Uses the largest square centred in the rect. A rect of 48 by 36 at the origin gives side 36, an
// offset of (6,0) and a scale of 1.5, so grid point (12,12) lands on (24,18). Pen widths scale
// too: 2 units become 3.
Box::Box(QPainter& p, const QRectF& rect) : p_(p)
{
    p_.save();
    const qreal side = qMin(rect.width(), rect.height());
    p_.translate(rect.center().x() - side / 2, rect.center().y() - side / 2);
    p_.scale(side / 24.0, side / 24.0);
}

// Undoes the mapping and any pen or brush a glyph left behind. Saves and restores nest, so boxes
// on one painter must end in reverse order.
Box::~Box()
{
    p_.restore();
}

QPen Stroke(const QColor& color, qreal width)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

namespace {

// Clears the brush as well, since drawPath would otherwise fill the shape, even an open one, with
// the colour left from before.
void Outline(QPainter& p, const QColor& c, qreal width = 2.0)
{
    p.setPen(Stroke(c, width));
    p.setBrush(Qt::NoBrush);
}

// Without a pen the shape keeps its exact size; an outline would add half its width all round.
void Fill(QPainter& p, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
}

// Rotation of a glyph drawn pointing right.
qreal Angle(Dir dir)
{
    // Positive angles turn clockwise on screen because y grows downwards, so up is -90.
    switch (dir) {
        case Dir::Left:
            return 180;
        case Dir::Up:
            return -90;
        case Dir::Down:
            return 90;
        case Dir::Right:
            break;
    }
    return 0;
}

// Turns the grid about its centre (12,12) for as long as the object lives: at 90 degrees the point
// (19,12) moves to (12,19). It has to be a named local, as a temporary would undo the turn before
// anything is drawn.
class Rotated {
public:
    Rotated(QPainter& p, qreal angle) : p_(p)
    {
        p_.save();
        p_.translate(12, 12);
        p_.rotate(angle);
        p_.translate(-12, -12);
    }
    ~Rotated() { p_.restore(); }

private:
    QPainter& p_;
};

}  // namespace

void Close(QPainter& p, const QColor& c, qreal width)
{
    Outline(p, c, width);
    p.drawLine(QPointF(6, 6), QPointF(18, 18));
    p.drawLine(QPointF(18, 6), QPointF(6, 18));
}

// The span scales the arms about the centre. At 1 the path runs (9,6), (15,12), (9,18); at 0.5 it
// runs (10.5,9), (13.5,12), (10.5,15). The line width does not change with it.
void Chevron(QPainter& p, const QColor& c, Dir dir, qreal width, qreal span)
{
    Rotated r(p, Angle(dir));
    Outline(p, c, width);
    const qreal h = 6 * span;
    QPainterPath path;
    path.moveTo(12 - h / 2, 12 - h);
    path.lineTo(12 + h / 2, 12);
    path.lineTo(12 - h / 2, 12 + h);
    p.drawPath(path);
}

void Triangle(QPainter& p, const QColor& c, Dir dir)
{
    Rotated r(p, Angle(dir));
    Fill(p, c);
    QPainterPath path;
    path.moveTo(9, 6);
    path.lineTo(16, 12);
    path.lineTo(9, 18);
    path.closeSubpath();
    p.drawPath(path);
}

// Shaft and head meet at (19,12), and both are drawn under the same turn, so they stay joined in
// each direction.
void Arrow(QPainter& p, const QColor& c, Dir dir, qreal width)
{
    Rotated r(p, Angle(dir));
    Outline(p, c, width);
    p.drawLine(QPointF(5, 12), QPointF(19, 12));
    QPainterPath head;
    head.moveTo(13, 6);
    head.lineTo(19, 12);
    head.lineTo(13, 18);
    p.drawPath(head);
}

void Plus(QPainter& p, const QColor& c, qreal width)
{
    Outline(p, c, width);
    p.drawLine(QPointF(12, 6), QPointF(12, 18));
    p.drawLine(QPointF(6, 12), QPointF(18, 12));
}

void Minus(QPainter& p, const QColor& c, qreal width)
{
    Outline(p, c, width);
    p.drawLine(QPointF(6, 12), QPointF(18, 12));
}

void Check(QPainter& p, const QColor& c, qreal width)
{
    Outline(p, c, width);
    QPainterPath path;
    path.moveTo(6, 12.5);
    path.lineTo(10.5, 17);
    path.lineTo(18.5, 7.5);
    p.drawPath(path);
}

void Magnifier(QPainter& p, const QColor& c)
{
    Outline(p, c, 2.0);
    p.drawEllipse(QPointF(10.5, 10.5), 6, 6);
    // A thicker pen for the handle. The rim crosses the diagonal at about 14.7, so a handle
    // starting at 15 joins it without entering the glass.
    p.setPen(Stroke(c, 2.6));
    p.drawLine(QPointF(15, 15), QPointF(20, 20));
}

void House(QPainter& p, const QColor& c)
{
    Outline(p, c, 2.0);
    QPainterPath roof;
    roof.moveTo(3.5, 11.5);
    roof.lineTo(12, 4);
    roof.lineTo(20.5, 11.5);
    p.drawPath(roof);
    // Left open at the top, where the roof closes it; the eaves reach 2.5 units past the walls on
    // both sides.
    QPainterPath body;
    body.moveTo(6, 10);
    body.lineTo(6, 20);
    body.lineTo(18, 20);
    body.lineTo(18, 10);
    p.drawPath(body);
    p.drawLine(QPointF(10, 20), QPointF(10, 15));
    p.drawLine(QPointF(10, 15), QPointF(14, 15));
    p.drawLine(QPointF(14, 15), QPointF(14, 20));
}

void Bell(QPainter& p, const QColor& c)
{
    Outline(p, c, 2.0);
    QPainterPath body;
    body.moveTo(5, 17);
    body.cubicTo(7, 15, 6.5, 12, 6.5, 10.5);
    body.cubicTo(6.5, 7, 9, 5, 12, 5);
    body.cubicTo(15, 5, 17.5, 7, 17.5, 10.5);
    body.cubicTo(17.5, 12, 17, 15, 19, 17);
    body.closeSubpath();
    p.drawPath(body);
    p.drawLine(QPointF(12, 3), QPointF(12, 5));
    // Arc angles are sixteenths of a degree, counter-clockwise from three o'clock. Starting at 180
    // and sweeping 180 gives the lower half of the ellipse, the clapper under the rim.
    p.drawArc(QRectF(9.5, 17, 5, 4), 180 * 16, 180 * 16);
}

void Refresh(QPainter& p, const QColor& c)
{
    Outline(p, c, 2.0);
    const QRectF ring(5, 5, 14, 14);
    // Sweeps from 60 degrees counter-clockwise to 330, which leaves a quarter open at the right.
    p.drawArc(ring, 60 * 16, 270 * 16);
    // Arrow head at the end of the arc (at 60 degrees).
    const QPointF tip(12 + 7 * qCos(qDegreesToRadians(60.0)), 12 - 7 * qSin(qDegreesToRadians(60.0)));
    // The head is solid, and its corners are offsets from the tip at about (15.5, 5.9), so they
    // move with it.
    Fill(p, c);
    QPainterPath head;
    head.moveTo(tip + QPointF(-4.2, -2.2));
    head.lineTo(tip + QPointF(2.8, -2.6));
    head.lineTo(tip + QPointF(0.2, 3.8));
    head.closeSubpath();
    p.drawPath(head);
}

void Share(QPainter& p, const QColor& c)
{
    Outline(p, c, 1.8);
    p.drawLine(QPointF(7, 12), QPointF(17, 6.5));
    p.drawLine(QPointF(7, 12), QPointF(17, 17.5));
    // The discs come after the lines to cover their ends.
    Fill(p, c);
    p.drawEllipse(QPointF(6.5, 12), 3, 3);
    p.drawEllipse(QPointF(17.5, 6), 3, 3);
    p.drawEllipse(QPointF(17.5, 18), 3, 3);
}

void Pencil(QPainter& p, const QColor& c)
{
    Outline(p, c, 1.8);
    QPainterPath body;
    body.moveTo(5, 19);
    body.lineTo(6, 15);
    body.lineTo(16, 5);
    body.lineTo(19, 8);
    body.lineTo(9, 18);
    body.closeSubpath();
    p.drawPath(body);
    // Runs parallel to the pencil's end edge, two units in and two down, and marks off the cap.
    p.drawLine(QPointF(14, 7), QPointF(17, 10));
    p.drawLine(QPointF(4, 21), QPointF(20, 21));
}

// The dots are 6.5 apart around x = 12 and span 3.5 to 20.5, so the row is centred.
void Dots(QPainter& p, const QColor& c)
{
    Fill(p, c);
    for (qreal x : {5.5, 12.0, 18.5})
        p.drawEllipse(QPointF(x, 12), 2, 2);
}

void Eye(QPainter& p, const QColor& c, bool open)
{
    Outline(p, c, 1.8);
    if (open) {
        QPainterPath lid;
        // A quadratic curve reaches only halfway to its control point, so the lids peak at y 7.5
        // and 16.5, not at 3 and 21.
        lid.moveTo(3, 12);
        lid.quadTo(12, 3, 21, 12);
        lid.quadTo(12, 21, 3, 12);
        p.drawPath(lid);
        Fill(p, c);
        p.drawEllipse(QPointF(12, 12), 3, 3);
    } else {
        QPainterPath lid;
        lid.moveTo(3, 10);
        lid.quadTo(12, 19, 21, 10);
        p.drawPath(lid);
        for (qreal x : {6.0, 12.0, 18.0}) {
            // The lid sags to y 14.5 in the middle, so the middle lash starts lower. The lashes
            // fan out: the one at x 6 ends at 4.5, the one at 18 ends at 19.5.
            const qreal y = x == 12.0 ? 14.5 : 13.0;
            p.drawLine(QPointF(x, y), QPointF(x + (x - 12) * 0.25, y + 3));
        }
    }
}

void Microphone(QPainter& p, const QColor& c, bool crossed)
{
    Fill(p, c);
    p.drawRoundedRect(QRectF(9, 3, 6, 11), 3, 3);
    // From here strokes are used: the lower half of an ellipse as the holder, whose lowest point
    // (12,17) is where the stand begins. The slash for crossed relies on this pen too.
    Outline(p, c, 1.8);
    p.drawArc(QRectF(6, 6, 12, 11), 180 * 16, 180 * 16);
    p.drawLine(QPointF(12, 17), QPointF(12, 20.5));
    p.drawLine(QPointF(8.5, 20.5), QPointF(15.5, 20.5));
    if (crossed)
        p.drawLine(QPointF(5, 4), QPointF(19, 20));
}

void Camera(QPainter& p, const QColor& c)
{
    Fill(p, c);
    p.drawRoundedRect(QRectF(3, 7, 12.5, 10), 2, 2);
    QPainterPath lens;
    // Starts one unit right of the body, which ends at 15.5, so the two solid shapes stay apart.
    lens.moveTo(16.5, 10.5);
    lens.lineTo(21, 7.5);
    lens.lineTo(21, 16.5);
    lens.lineTo(16.5, 13.5);
    lens.closeSubpath();
    p.drawPath(lens);
}

void Plane(QPainter& p, const QColor& c)
{
    Fill(p, c);
    QPainterPath wing;
    wing.moveTo(3, 11);
    wing.lineTo(21, 4);
    wing.lineTo(15, 20);
    // This point lies inside the triangle of the other three and makes the notch in the tail.
    wing.lineTo(11.5, 13.5);
    wing.closeSubpath();
    p.drawPath(wing);
}

void Clock(QPainter& p, const QColor& c)
{
    Outline(p, c, 2.0);
    p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
    p.drawLine(QPointF(12, 7), QPointF(12, 12));
    // The shorter hand slopes about 30 degrees below the horizontal, which reads as four o'clock.
    p.drawLine(QPointF(12, 12), QPointF(15.5, 14));
}

void Calendar(QPainter& p, const QColor& c)
{
    Outline(p, c, 1.8);
    p.drawRoundedRect(QRectF(4, 6, 16, 14), 2, 2);
    p.drawLine(QPointF(4, 10.5), QPointF(20, 10.5));
    p.drawLine(QPointF(8.5, 4), QPointF(8.5, 7.5));
    p.drawLine(QPointF(15.5, 4), QPointF(15.5, 7.5));
    // The outline pen is dropped here, or it would swell the small day dots.
    Fill(p, c);
    for (qreal x : {8.0, 12.0, 16.0})
        p.drawEllipse(QPointF(x, 14.5), 1.1, 1.1);
}

void Document(QPainter& p, const QColor& c)
{
    Outline(p, c, 1.8);
    QPainterPath page;
    page.moveTo(6, 3.5);
    page.lineTo(14, 3.5);
    page.lineTo(18.5, 8);
    page.lineTo(18.5, 20.5);
    page.lineTo(6, 20.5);
    page.closeSubpath();
    p.drawPath(page);
    // These two lines complete the folded corner, whose slanted edge is already part of the page
    // path.
    p.drawLine(QPointF(14, 3.5), QPointF(14, 8));
    p.drawLine(QPointF(14, 8), QPointF(18.5, 8));
    p.drawLine(QPointF(9, 12), QPointF(15.5, 12));
    p.drawLine(QPointF(9, 16), QPointF(15.5, 16));
}

void Picture(QPainter& p, const QColor& c)
{
    Outline(p, c, 1.8);
    p.drawRoundedRect(QRectF(3.5, 5, 17, 14), 2, 2);
    Fill(p, c);
    p.drawEllipse(QPointF(8.5, 9.5), 1.8, 1.8);
    QPainterPath hills;
    // The hills end at y 18, just above the frame's inner edge: the frame's line is centred on 19
    // and reaches 0.9 inwards.
    hills.moveTo(5, 18);
    hills.lineTo(10, 12.5);
    hills.lineTo(13, 15.5);
    hills.lineTo(15.5, 13);
    hills.lineTo(19, 18);
    hills.closeSubpath();
    p.drawPath(hills);
}

void Trash(QPainter& p, const QColor& c)
{
    Outline(p, c, 1.8);
    p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
    p.drawLine(QPointF(9.5, 6.5), QPointF(10, 4));
    p.drawLine(QPointF(10, 4), QPointF(14, 4));
    p.drawLine(QPointF(14, 4), QPointF(14.5, 6.5));
    // Open at the top, since the lid line at the same height closes it.
    QPainterPath can;
    can.moveTo(6, 6.5);
    can.lineTo(7, 20);
    can.lineTo(17, 20);
    can.lineTo(18, 6.5);
    p.drawPath(can);
    p.drawLine(QPointF(10, 10), QPointF(10, 16.5));
    p.drawLine(QPointF(14, 10), QPointF(14, 16.5));
}

void Download(QPainter& p, const QColor& c)
{
    Outline(p, c, 2.0);
    p.drawLine(QPointF(12, 4), QPointF(12, 15));
    QPainterPath head;
    head.moveTo(7.5, 10.5);
    head.lineTo(12, 15);
    head.lineTo(16.5, 10.5);
    p.drawPath(head);
    QPainterPath tray;
    // The tray's sides begin at y 15, level with the arrow's tip.
    tray.moveTo(4.5, 15);
    tray.lineTo(4.5, 19.5);
    tray.lineTo(19.5, 19.5);
    tray.lineTo(19.5, 15);
    p.drawPath(tray);
}

void Play(QPainter& p, const QColor& c)
{
    Fill(p, c);
    QPainterPath path;
    path.moveTo(8.5, 5.5);
    path.lineTo(19, 12);
    path.lineTo(8.5, 18.5);
    path.closeSubpath();
    // Fill has switched the pen off; this one is set again on purpose. Its round joins soften the
    // corners and grow the triangle by 0.75 units all round.
    QPen pen = Stroke(c, 1.5);
    p.setPen(pen);
    p.drawPath(path);
}

void Pause(QPainter& p, const QColor& c)
{
    Fill(p, c);
    // The bars cover 6.5 to 10.3 and 13.7 to 17.5, mirrored about x = 12.
    p.drawRoundedRect(QRectF(6.5, 5.5, 3.8, 13), 1, 1);
    p.drawRoundedRect(QRectF(13.7, 5.5, 3.8, 13), 1, 1);
}

void FullScreen(QPainter& p, const QColor& c)
{
    Outline(p, c, 2.0);
    const qreal a = 4.5, b = 19.5, l = 5;
    for (const auto& corner : {QPointF(a, a), QPointF(b, a), QPointF(a, b), QPointF(b, b)}) {
        // Both arms run towards the middle: the corner (19.5,4.5) gets dx -5 and dy 5, so its path
        // goes (14.5,4.5), corner, (19.5,9.5).
        const qreal dx = corner.x() < 12 ? l : -l;
        const qreal dy = corner.y() < 12 ? l : -l;
        QPainterPath path;
        path.moveTo(corner.x() + dx, corner.y());
        path.lineTo(corner);
        path.lineTo(corner.x(), corner.y() + dy);
        p.drawPath(path);
    }
}

void SignalBars(QPainter& p, const QColor& on, const QColor& off, int lit)
{
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        // Heights are 5, 9.5, 14 and 18.5, all standing on y 20.5. A lit count of 0 or less lights
        // none, and 4 or more lights all four.
        const qreal h = 5 + i * 4.5;
        p.setBrush(i < lit ? on : off);
        p.drawRoundedRect(QRectF(3.5 + i * 4.6, 20.5 - h, 3.2, h), 1, 1);
    }
}

void Person(QPainter& p, const QColor& c)
{
    Fill(p, c);
    p.drawEllipse(QPointF(12, 8.5), 4.2, 4.2);
    QPainterPath body;
    body.moveTo(4, 21);
    body.cubicTo(4, 15, 8, 13.8, 12, 13.8);
    body.cubicTo(16, 13.8, 20, 15, 20, 21);
    body.closeSubpath();
    p.drawPath(body);
}

void People(QPainter& p, const QColor& c)
{
    Fill(p, c);
    QColor back = c;
    // Multiplied rather than set, so a translucent colour stays in proportion; an opaque one gives
    // 0.7. The pair at the back is drawn first and the front figure covers it.
    back.setAlphaF(c.alphaF() * 0.7);
    p.setBrush(back);
    p.drawEllipse(QPointF(7, 9.5), 2.8, 2.8);
    p.drawEllipse(QPointF(17, 9.5), 2.8, 2.8);
    QPainterPath sides;
    sides.addRoundedRect(QRectF(2, 13.5, 8.5, 6), 3, 3);
    sides.addRoundedRect(QRectF(13.5, 13.5, 8.5, 6), 3, 3);
    p.drawPath(sides);
    p.setBrush(c);
    p.drawEllipse(QPointF(12, 8), 3.6, 3.6);
    QPainterPath body;
    body.moveTo(5.5, 20.5);
    body.cubicTo(5.5, 15.5, 8.5, 13, 12, 13);
    body.cubicTo(15.5, 13, 18.5, 15.5, 18.5, 20.5);
    body.closeSubpath();
    p.drawPath(body);
}

void Building(QPainter& p, const QColor& c, const QColor& windows)
{
    Fill(p, c);
    p.drawRect(QRectF(5, 5, 9, 15.5));
    p.drawRect(QRectF(14, 10, 5.5, 10.5));
    // Windows are painted over the walls, not cut out, so a transparent colour here leaves the
    // walls solid. The columns start at x 7 and 10.3, the rows at y 7.5, 11.1 and 14.7.
    p.setBrush(windows);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 2; ++col)
            p.drawRect(QRectF(7 + col * 3.3, 7.5 + row * 3.6, 1.8, 2));
    }
    p.drawRect(QRectF(15.8, 12.5, 1.9, 2));
    p.drawRect(QRectF(15.8, 16, 1.9, 2));
}

void Thumb(QPainter& p, const QColor& c, bool filled)
{
    // Both paths are built before the style is chosen, so the filled and the outlined thumb share
    // one shape.
    QPainterPath hand;
    hand.moveTo(8.5, 10.5);
    hand.lineTo(11.5, 4.5);
    hand.cubicTo(13, 4, 14.5, 5, 14, 7);
    hand.lineTo(13.2, 10);
    hand.lineTo(18.5, 10);
    hand.cubicTo(19.8, 10, 20.5, 11.2, 20.2, 12.4);
    hand.lineTo(18.6, 18.8);
    hand.cubicTo(18.3, 19.8, 17.5, 20.5, 16.4, 20.5);
    hand.lineTo(8.5, 20.5);
    hand.closeSubpath();
    QPainterPath cuff;
    cuff.addRoundedRect(QRectF(3.5, 10.5, 3.5, 10), 1, 1);
    if (filled) {
        Fill(p, c);
        p.drawPath(hand);
        p.drawPath(cuff);
    } else {
        Outline(p, c, 1.6);
        p.drawPath(hand);
        p.drawPath(cuff);
    }
}

void Bubble(QPainter& p, const QColor& c)
{
    Outline(p, c, 1.8);
    QPainterPath path;
    path.addRoundedRect(QRectF(3.5, 4.5, 17, 12.5), 3, 3);
    QPainterPath tail;
    tail.moveTo(8, 16.5);
    tail.lineTo(7.5, 20.5);
    tail.lineTo(12.5, 16.5);
    // Uniting the shapes removes the edge between them, so no line crosses the tail's root. The
    // tail starts at 16.5, inside the bubble that ends at 17, which makes them overlap.
    p.drawPath(path.united(tail));
    Fill(p, c);
    for (qreal x : {8.0, 12.0, 16.0})
        p.drawEllipse(QPointF(x, 10.8), 1.2, 1.2);
}

void Monitor(QPainter& p, const QColor& c)
{
    Outline(p, c, 1.8);
    p.drawRoundedRect(QRectF(3.5, 4.5, 17, 11.5), 1.5, 1.5);
    // The stand starts on the screen's lower edge at y 16.
    p.drawLine(QPointF(12, 16), QPointF(12, 19.5));
    p.drawLine(QPointF(8, 19.5), QPointF(16, 19.5));
}

void QrCode(QPainter& p, const QColor& c)
{
    Outline(p, c, 1.6);
    for (const QPointF& at : {QPointF(4, 4), QPointF(14, 4), QPointF(4, 14)})
        p.drawRect(QRectF(at, QSizeF(6, 6)));
    Fill(p, c);
    // Each core sits two units inside its 6 by 6 square, and the loop after it puts five loose
    // cells in the fourth corner.
    for (const QPointF& at : {QPointF(6, 6), QPointF(16, 6), QPointF(6, 16)})
        p.drawRect(QRectF(at, QSizeF(2, 2)));
    for (const QPointF& at :
         {QPointF(14, 14), QPointF(18, 14), QPointF(16, 16), QPointF(14, 18), QPointF(18, 18)})
        p.drawRect(QRectF(at, QSizeF(2, 2)));
}

void Exclamation(QPainter& p, const QColor& c)
{
    Fill(p, c);
    p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
    // The mark is white whatever colour is passed, so it would vanish on a white disc.
    p.setPen(Stroke(Qt::white, 2.2));
    p.drawLine(QPointF(12, 6.8), QPointF(12, 13));
    Fill(p, Qt::white);
    p.drawEllipse(QPointF(12, 16.8), 1.4, 1.4);
}

void Details(QPainter& p, const QColor& c)
{
    Outline(p, c, 1.8);
    p.drawRoundedRect(QRectF(4, 4, 16, 16), 2.5, 2.5);
    p.drawLine(QPointF(8, 9), QPointF(16, 9));
    p.drawLine(QPointF(8, 12.5), QPointF(16, 12.5));
    p.drawLine(QPointF(8, 16), QPointF(13, 16));
}

void Editor(QPainter& p, const QColor& c)
{
    Outline(p, c, 1.8);
    QPainterPath page;
    // The outline stays open between (13,4) and (17,14), leaving room for the pen that crosses
    // that corner.
    page.moveTo(13, 4);
    page.lineTo(4.5, 4);
    page.lineTo(4.5, 20);
    page.lineTo(17, 20);
    page.lineTo(17, 14);
    p.drawPath(page);
    p.drawLine(QPointF(8, 9), QPointF(11, 9));
    p.drawLine(QPointF(8, 13), QPointF(10, 13));
    QPainterPath pen;
    pen.moveTo(11, 15);
    pen.lineTo(11.5, 12.5);
    pen.lineTo(18.5, 5.5);
    pen.lineTo(20.5, 7.5);
    pen.lineTo(13.5, 14.5);
    pen.closeSubpath();
    p.drawPath(pen);
}

void SoundWaves(QPainter& p, const QColor& c, int waves)
{
    Fill(p, c);
    p.drawEllipse(QPointF(6, 12), 2, 2);
    Outline(p, c, 2.0);
    p.setPen(Stroke(c, 2.0));
    // Radii are 5.5 and 10 around the dot, and each arc runs from -45 to 45 degrees, facing right.
    // Counts above 2 draw two waves; 0 or less leaves the dot alone.
    for (int i = 1; i <= waves && i <= 2; ++i) {
        const qreal r = 4.5 * i + 1;
        p.drawArc(QRectF(6 - r, 12 - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
    }
}

void Minimise(QPainter& p, const QColor& c)
{
    Outline(p, c, 2.0);
    p.drawLine(QPointF(6, 12), QPointF(18, 12));
}

void LetterV(QPainter& p, const QColor& c)
{
    // A heavier line than the other glyphs use, with round joins that blunt the point at the
    // bottom.
    Outline(p, c, 3.2);
    QPainterPath v;
    v.moveTo(5.5, 6);
    v.lineTo(12, 18.5);
    v.lineTo(18.5, 6);
    p.drawPath(v);
}

}  // namespace glyph
