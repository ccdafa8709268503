/*
 * Declares the vector pictures from which the icons are assembled, each drawn with a QPainter and
 * the colours the caller passes, so that one shape can serve normal, hover and pressed states. The
 * drawing functions take no position or size: placement comes from the painter's current
 * transform. A caller therefore keeps a Box alive around the call and lets it go before drawing in
 * icon coordinates again.
 */
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>

// Flat glyphs of the client's icon set. Each draws into a 24 x 24 unit box that
// the caller maps onto the icon with Box(); strokes are in those units.
namespace glyph {

// Maps the 24-unit glyph box onto rect (kept square and centred) for the
// lifetime of the object.
class Box {
public:
    Box(QPainter& p, const QRectF& rect);
    ~Box();
    // A copy would run the destructor a second time on the same painter, so a Box stays tied to
    // one scope.
    Box(const Box&) = delete;
    Box& operator=(const Box&) = delete;

private:
    // Held by reference and not owned: the painter has to outlive the Box.
    QPainter& p_;
};

QPen Stroke(const QColor& color, qreal width = 2.0);

void Close(QPainter& p, const QColor& c, qreal width = 2.0);
enum class Dir { Left, Right, Up, Down };
void Chevron(QPainter& p, const QColor& c, Dir dir, qreal width = 2.0, qreal span = 1.0);
void Triangle(QPainter& p, const QColor& c, Dir dir);
void Arrow(QPainter& p, const QColor& c, Dir dir, qreal width = 2.0);
void Plus(QPainter& p, const QColor& c, qreal width = 2.0);
void Minus(QPainter& p, const QColor& c, qreal width = 2.0);
void Check(QPainter& p, const QColor& c, qreal width = 2.0);
void Magnifier(QPainter& p, const QColor& c);
void House(QPainter& p, const QColor& c);
void Bell(QPainter& p, const QColor& c);
void Refresh(QPainter& p, const QColor& c);
void Share(QPainter& p, const QColor& c);
void Pencil(QPainter& p, const QColor& c);
void Dots(QPainter& p, const QColor& c);
void Eye(QPainter& p, const QColor& c, bool open);
void Microphone(QPainter& p, const QColor& c, bool crossed = false);
void Camera(QPainter& p, const QColor& c);
void Plane(QPainter& p, const QColor& c);
void Clock(QPainter& p, const QColor& c);
void Calendar(QPainter& p, const QColor& c);
void Document(QPainter& p, const QColor& c);
void Picture(QPainter& p, const QColor& c);
void Trash(QPainter& p, const QColor& c);
void Download(QPainter& p, const QColor& c);
void Play(QPainter& p, const QColor& c);
void Pause(QPainter& p, const QColor& c);
void FullScreen(QPainter& p, const QColor& c);
// The icon table passes lit from 1 for a very bad network to 4 for a good one.
void SignalBars(QPainter& p, const QColor& on, const QColor& off, int lit);
void Person(QPainter& p, const QColor& c);
void People(QPainter& p, const QColor& c);
void Building(QPainter& p, const QColor& c, const QColor& windows);
void Thumb(QPainter& p, const QColor& c, bool filled);
void Bubble(QPainter& p, const QColor& c);
void Monitor(QPainter& p, const QColor& c);
void QrCode(QPainter& p, const QColor& c);
void Exclamation(QPainter& p, const QColor& c);
void Details(QPainter& p, const QColor& c);
void Editor(QPainter& p, const QColor& c);
void SoundWaves(QPainter& p, const QColor& c, int waves);
void Minimise(QPainter& p, const QColor& c);
void LetterV(QPainter& p, const QColor& c);

}  // namespace glyph
