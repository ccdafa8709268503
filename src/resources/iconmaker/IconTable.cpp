/*
 * Builds the tables of pictures that make up the icon set, each entry giving an output path, a
 * pixel size and a callable that paints the picture when it is later invoked with an image. Small
 * factories turn a glyph, a colour or a layout into such an entry by way of Icon, which adds the
 * path prefix and wraps the drawing with Painted. Since painting happens after the factories have
 * returned, their lambdas capture by value. StillIcons gathers the fixed entries and then the
 * guidance pictures described by TipLayout; Animations describes the moving one, whose callable
 * also receives a frame number.
 */
#include "IconTable.h"

#include "Drawing.h"
#include "Glyphs.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

using namespace drawing;
using namespace drawing::colour;
using glyph::Dir;

namespace {

using PainterFn = std::function<void(QPainter&, const QRectF&)>;

// Adapts a drawing routine that works on a painter and a rectangle to the image callback an
// IconSpec stores. The image is not cleared here, so whatever the caller put into it remains
// wherever fn does not draw.
std::function<void(QImage&)> Painted(PainterFn fn)
{
    return [fn](QImage& image) {
        // A fresh painter for each call keeps state from leaking between icons: some routines
        // leave a clip path or a scale behind and rely on the painter being destroyed when this
        // lambda returns. Its destruction also ends painting before the caller uses the image.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The rectangle is taken from the image itself, so a 48 x 48 image gives (0, 0, 48, 48).
        // It is in pixels and agrees with the painter's coordinates as long as the image's device
        // pixel ratio is 1.
        fn(p, QRectF(QPointF(0, 0), QSizeF(image.size())));
    };
}

// The file name is relative to resources/ and may contain subfolders. Entries that build an
// IconSpec directly, such as the shadow frames, have to write that prefix themselves.
IconSpec Icon(const QString& file, int w, int h, PainterFn fn)
{
    return {QStringLiteral("resources/") + file, QSize(w, h), Painted(std::move(fn))};
}

// A bare glyph of one colour, filling the given share of the icon.
IconSpec Plain(const QString& file, int side, qreal share, GlyphFn glyph)
{
    // Copies share and glyph into the lambda, which runs long after this call has returned. A
    // reference capture would leave both dangling.
    return Icon(file, side, side, [=](QPainter& p, const QRectF& r) { GlyphIn(p, r, share, glyph); });
}

// A white glyph on a filled disc.
IconSpec OnDisc(const QString& file, int side, const QColor& disc, qreal share, GlyphFn glyph)
{
    return Icon(file, side, side, [=](QPainter& p, const QRectF& r) {
        // The one-pixel inset leaves room for the antialiased rim, so a 40-pixel icon gets a
        // 38-pixel disc. The glyph is still given the whole r, which means share is measured
        // against the icon and not against the disc. The glyph brings its own colour: left.png,
        // for example, puts a dark grey chevron on a light disc.
        Disc(p, r.adjusted(1, 1, -1, -1), disc);
        GlyphIn(p, r, share, glyph);
    });
}

// Empty-state illustrations share one frame: a light picture above a caption.
void EmptyState(QPainter& p, const QRectF& r, const QString& caption, bool failed)
{
    // The horizontal position follows the icon's width while the vertical one is fixed. With a 386
    // x 298 icon the centre is at 193, so the art spans x 103 to 283 and y 30 to 200, leaving the
    // lower part for the caption.
    const QRectF art(r.center().x() - 90, 30, 180, 170);
    // Soft floor shadow.
    QRadialGradient floor(QPointF(art.center().x(), art.bottom() - 6), 90);
    // The gradient is circular with radius 90, but the ellipse that shows it is just 12 high on
    // each side. The shadow thus fades to nothing at its left and right ends, while at its top and
    // bottom edge the alpha is still about 30 * 78 / 90 = 26.
    floor.setColorAt(0, QColor(0, 0, 0, 30));
    floor.setColorAt(1, QColor(0, 0, 0, 0));
    // This pen setting also holds for the cloud and box paths below. Without it each face would
    // get an outline.
    p.setPen(Qt::NoPen);
    p.setBrush(floor);
    // Painted before the picture so that the picture stands on it. The centre lies at y 194 in a
    // 298-pixel icon, just above the lowest corner of the box at y 200.
    p.drawEllipse(QPointF(art.center().x(), art.bottom() - 6), 90, 12);
    if (failed) {
        // A cloud with a warning mark.
        QPainterPath cloud;
        // Three circles of different size form the puffs, placed relative to the art's centre and
        // top so that the cloud moves with the art rectangle.
        cloud.addEllipse(QPointF(art.center().x() - 38, art.top() + 100), 38, 38);
        cloud.addEllipse(QPointF(art.center().x() + 6, art.top() + 78), 50, 50);
        cloud.addEllipse(QPointF(art.center().x() + 50, art.top() + 106), 32, 32);
        // The flat base joins the puffs. Its lower edge is at 100 + 38 = 138 below the art's top,
        // which is also where the left circle (100 + 38) and the right circle (106 + 32) end, so
        // the underside is one straight line. Radius 19 is half its height and gives round ends.
        cloud.addRoundedRect(QRectF(art.center().x() - 76, art.top() + 100, 158, 38), 19, 19);
        // The shapes overlap inside one path. Under the default odd-even rule an area covered
        // twice would stay unpainted and the cloud would have holes.
        cloud.setFillRule(Qt::WindingFill);
        p.setBrush(kPanel);
        p.drawPath(cloud);
        GlyphIn(p, QRectF(art.center().x() - 26, art.top() + 70, 52, 52), 1.0,
                [](QPainter& q) { glyph::Exclamation(q, kRedLight); });
    } else {
        // An open, empty box.
        const qreal cx = art.center().x(), top = art.top() + 60;
        // The box is built from faces that share corners: (cx, top + 40) is the near corner of the
        // opening and belongs to the back, both walls and both flaps. Left and right parts mirror
        // each other around cx, so a changed offset has to be repeated in each face that uses that
        // corner.
        QPainterPath back;
        back.moveTo(cx - 70, top + 20);
        back.lineTo(cx, top);
        back.lineTo(cx + 70, top + 20);
        back.lineTo(cx, top + 40);
        back.closeSubpath();
        // Depth comes from flat greys alone: the inside of the opening, the two walls and the
        // flaps each get a fill of their own, with no outline between them.
        p.setBrush(QColor(0xCF, 0xCF, 0xCF));
        p.drawPath(back);
        QPainterPath left;
        left.moveTo(cx - 70, top + 20);
        left.lineTo(cx, top + 40);
        left.lineTo(cx, top + 110);
        left.lineTo(cx - 70, top + 88);
        left.closeSubpath();
        p.setBrush(QColor(0xDD, 0xDD, 0xDD));
        p.drawPath(left);
        QPainterPath right;
        right.moveTo(cx + 70, top + 20);
        right.lineTo(cx, top + 40);
        right.lineTo(cx, top + 110);
        right.lineTo(cx + 70, top + 88);
        right.closeSubpath();
        p.setBrush(kPanel);
        p.drawPath(right);
        // The flaps fold outwards over the walls, their free corner at (cx - 28, top + 64) lying
        // in front of the left wall. They must therefore be painted after both walls, or the walls
        // would cover them.
        QPainterPath flap;
        flap.moveTo(cx - 70, top + 20);
        flap.lineTo(cx - 98, top + 44);
        flap.lineTo(cx - 28, top + 64);
        flap.lineTo(cx, top + 40);
        flap.closeSubpath();
        p.setBrush(QColor(0xEE, 0xEE, 0xEE));
        p.drawPath(flap);
        QPainterPath flap2;
        flap2.moveTo(cx + 70, top + 20);
        flap2.lineTo(cx + 98, top + 44);
        flap2.lineTo(cx + 28, top + 64);
        flap2.lineTo(cx, top + 40);
        flap2.closeSubpath();
        // Uses the brush still set from the first flap, so both have the same shade.
        p.drawPath(flap2);
    }
    // The caption box spans the whole icon and not just the 180-pixel art, which gives longer
    // texts room. It starts at y 200 + 16 = 216 and ends at 256.
    Text(p, QRectF(0, art.bottom() + 16, r.width(), 40), caption, 18, kGrey);
}

// The corner switch of the login card: a folded corner holding a glyph.
IconSpec LoginCorner(const QString& file, GlyphFn glyph)
{
    return Icon(file, 88, 88, [=](QPainter& p, const QRectF& r) {
        QPainterPath corner;
        // The triangle covers the half above the diagonal from top left to bottom right. The other
        // half is left unpainted, so whatever lies under the icon can show there.
        corner.moveTo(0, 0);
        corner.lineTo(r.width(), 0);
        corner.lineTo(r.width(), r.height());
        corner.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(kBluePale);
        p.drawPath(corner);
        // The glyph square must stay above the diagonal, where x is greater than y. Its critical
        // corner is the lower left one at (46, 42), which clears the diagonal by 4 pixels; a
        // larger square or one further left would run off the fold.
        GlyphIn(p, QRectF(46, 6, 36, 36), 1.0, glyph);
    });
}

// A speech bubble with its tail on the right, pointing at the corner switch.
IconSpec LoginTip(const QString& file, const QString& text)
{
    return Icon(file, 124, 36, [=](QPainter& p, const QRectF& r) {
        QPainterPath bubble;
        // For the 124 x 36 icon the body spans x 1 to 113 and y 2 to 34. The strip to its right is
        // reserved for the tail.
        bubble.addRoundedRect(QRectF(1, 2, r.width() - 12, r.height() - 4), 6, 6);
        QPainterPath tail;
        // The tail starts at x 112, one pixel inside the body's right edge at 113, and points to
        // (122, 18). That overlap is what lets the two shapes merge into one outline.
        tail.moveTo(r.width() - 12, 12);
        tail.lineTo(r.width() - 2, r.height() / 2);
        tail.lineTo(r.width() - 12, r.height() - 12);
        tail.closeSubpath();
        p.setPen(QPen(kBlue, 1));
        p.setBrush(kBluePale);
        // Stroking the two paths separately would draw a blue line across the root of the tail.
        // The united path has a single outer contour.
        p.drawPath(bubble.united(tail));
        Text(p, QRectF(1, 2, r.width() - 12, r.height() - 4), text, 14, kBlue);
    });
}

// The page of a file with a coloured band and the kind's letters.
IconSpec FileKind(const QString& file, const QColor& colour, const QString& label)
{
    // The rectangle is ignored: the coordinates below are written for exactly 48 x 48 pixels and
    // do not scale. Changing the size in the call above means rewriting them.
    return Icon(file, 48, 48, [=](QPainter& p, const QRectF&) {
        QPainterPath page;
        page.moveTo(9, 3);
        page.lineTo(30, 3);
        page.lineTo(40, 13);
        page.lineTo(40, 45);
        page.lineTo(9, 45);
        page.closeSubpath();
        p.setPen(Qt::NoPen);
        // An empty label stands for a file kind without letters. It overrides the colour argument
        // here and selects the text lines instead of the label further down.
        p.setBrush(label.isEmpty() ? kSlateLight : colour);
        p.drawPath(page);
        QPainterPath fold;
        // The fold fills the inner side of the cut corner between (30, 3) and (40, 13). It is
        // painted in translucent white after the page, so it appears as a lighter tint of
        // whichever colour the page has.
        fold.moveTo(30, 3);
        fold.lineTo(30, 13);
        fold.lineTo(40, 13);
        fold.closeSubpath();
        p.setBrush(QColor(255, 255, 255, 110));
        p.drawPath(fold);
        if (label.isEmpty()) {
            // Three strokes at y 22, 29 and 36 suggest text. The last one stops at x 27 and the
            // others at 34, like the short final line of a paragraph.
            p.setPen(glyph::Stroke(kWhite, 2.5));
            for (int i = 0; i < 3; ++i)
                p.drawLine(QPointF(15, 22 + i * 7), QPointF(i == 2 ? 27 : 34, 22 + i * 7));
        } else {
            // The box has the page's own width, x 9 to 40, so the letters are placed relative to
            // the page and not to the icon, whose centre is slightly to the left of the page's.
            Text(p, QRectF(9, 22, 31, 18), label, 11, kWhite, true);
        }
    });
}

// A full-window guidance picture, drawn at three times its label's size: the
// control the tip explains, as the window shows it, in a dashed bubble, and a
// caption with an arrow to it. The veil darkens the real control, so the
// picture draws it again, in white.
struct TipLayout {
    // Relative to resources/usertip/, with the @3x suffix included. The table fills this struct by
    // position, so the order of the fields must not change without changing each row there.
    QString file;
    // Size of the label before tripling: 665 x 238 yields a picture of 1995 x 714 pixels. The
    // bubble, the caption box and the arrow points have to lie within it, since drawing beyond the
    // image is cut off.
    QSize label;
    QRectF bubble;       // label coordinates
    QRectF caption_box;  // label coordinates
    QString caption;
    // If both arrow points are equal, no arrow is drawn.
    QPointF arrow_from;
    QPointF arrow_to;
    // Handed on to CurvedArrow as it is. The table uses values of both signs, from 0.2 to 0.3 and
    // -0.3.
    qreal bend;
    // May be empty, in which case the bubble stays without content.
    PainterFn control;  // draws the control inside the bubble, label coordinates
};

IconSpec TipPicture(const TipLayout& t)
{
    // The lambda keeps its own copy of the layout. The one passed in belongs to a local vector of
    // StillIcons that no longer exists when the picture is painted.
    return Icon(QStringLiteral("usertip/") + t.file, t.label.width() * 3, t.label.height() * 3,
                [t](QPainter& p, const QRectF&) {
                    // From here on one unit is a label unit, so positions, font sizes and line
                    // widths below are all tripled together. The rectangle argument is in pixels
                    // and would be three times too large, which is why it goes unnamed.
                    p.scale(3, 3);
                    // Calling an empty std::function would throw, hence the test. The control
                    // comes first so that the dashed outline lies on top of it.
                    if (t.control)
                        t.control(p, t.bubble);
                    DashedBubble(p, t.bubble, 2.2);
                    Text(p, t.caption_box, t.caption, 20, kWhite, true, Qt::AlignLeft | Qt::AlignVCenter);
                    if (t.arrow_from != t.arrow_to)
                        CurvedArrow(p, t.arrow_from, t.arrow_to, t.bend, 2.2);
                });
}

// The white face of a control inside a tip's bubble.
void Face(QPainter& p, const QRectF& rect, qreal radius)
{
    // Saving and restoring confines the pen and brush to this rectangle, so a caller may set its
    // own before or after the call without regard to this one.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
    p.drawRoundedRect(rect, radius, radius);
    p.restore();
}

// A round button of the window with a blue glyph.
PainterFn RoundButton(GlyphFn glyph)
{
    // The returned routine has the signature of TipLayout::control and holds a copy of the glyph,
    // so the same factory can serve several tips with different symbols.
    return [glyph](QPainter& p, const QRectF& bubble) {
        // The margin of 12 separates the button from the dashed outline: a 76-unit bubble leaves a
        // 52-unit face, a 68-unit one leaves 44. The face is round as long as the bubble is
        // square.
        const QRectF face = bubble.adjusted(12, 12, -12, -12);
        Disc(p, face, kWhite);
        GlyphIn(p, face, 0.6, glyph);
    };
}

// A pill-shaped control: a glyph on a small blue disc and a label.
PainterFn Pill(GlyphFn glyph, const QString& label)
{
    return [glyph, label](QPainter& p, const QRectF& bubble) {
        // Everything inside derives from the bubble. For the member tip, a bubble of 172 x 68 at
        // (460, 150) gives a face of 144 x 44 at (474, 162), and half the height as radius makes
        // the ends semicircles.
        const QRectF face = bubble.adjusted(14, 12, -14, -12);
        Face(p, face, face.height() / 2);
        // The disc keeps 6 units above and below, so its diameter is the face height less 12. A
        // face 44 high has a disc of 32.
        const QRectF disc(face.left() + 8, face.top() + 6, face.height() - 12, face.height() - 12);
        Disc(p, disc, kBluePale);
        GlyphIn(p, disc, 0.62, glyph);
        // The text begins 8 units after the disc. Subtracting 18 from the remaining width accounts
        // for that gap and leaves 10 units before the right end: in the member tip it runs from x
        // 522 to 608 in a face ending at 618.
        Text(p, QRectF(disc.right() + 8, face.top(), face.right() - disc.right() - 18, face.height()), label,
             16, kText, true, Qt::AlignLeft | Qt::AlignVCenter);
    };
}

// The tabs above the circle lists.
void CircleTabs(QPainter& p, const QRectF& bubble)
{
    // The first tab is shown as the selected one, with bold blue text and the marker below it; the
    // second stays grey.
    const QRectF face = bubble.adjusted(14, 10, -14, -10);
    Face(p, face, 8);
    const QRectF left(face.left(), face.top(), face.width() / 2, face.height());
    const QRectF right(left.right(), face.top(), face.width() / 2, face.height());
    Text(p, left, QStringLiteral("机构圈"), 17, kBlue, true);
    Text(p, right, QStringLiteral("非机构圈"), 17, kGreyDark);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    // The marker is 40 wide and centred under the left tab, so it follows the tab if the bubble
    // changes size. Radius 1.5 is half its height of 3, which rounds the ends.
    p.drawRoundedRect(QRectF(left.center().x() - 20, left.bottom() - 6, 40, 3), 1.5, 1.5);
}

// The organisation's logo and name at the top left.
void OrganizationTitle(QPainter& p, const QRectF& bubble)
{
    const QRectF face = bubble.adjusted(14, 10, -14, -10);
    Face(p, face, 10);
    // A square as high as the face less 8 units at either side. With the 280 x 72 bubble the face
    // is 252 x 52 and the logo 36 x 36.
    const QRectF logo(face.left() + 10, face.top() + 8, face.height() - 16, face.height() - 16);
    // The gradient runs between the logo's own corners, so it shows its full range whatever the
    // logo's size.
    QLinearGradient fill(logo.topLeft(), logo.bottomRight());
    fill.setColorAt(0, kBlue);
    fill.setColorAt(1, kGreen);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(logo, 8, 8);
    GlyphIn(p, logo, 0.6, [](QPainter& q) { glyph::Building(q, kWhite, kBlue); });
    // Name and version are stacked to the right of the logo in boxes of fixed width 170. They end
    // at x 246 in a face whose right edge is at 270, so a longer name or a narrower bubble needs
    // these numbers adjusted.
    Text(p, QRectF(logo.right() + 12, face.top() + 4, 170, 28), QStringLiteral("我的机构"), 18, kText, true,
         Qt::AlignLeft | Qt::AlignVCenter);
    Text(p, QRectF(logo.right() + 12, face.top() + 30, 170, 18), QStringLiteral("版本号：1.0.8.3"), 11, kGrey,
         false, Qt::AlignLeft | Qt::AlignVCenter);
}

// The circle page's function buttons, one above the other.
void FunctionButtons(QPainter& p, const QRectF& bubble)
{
    // Each pair holds a caption and the glyph above it. The loop divides the height by the number
    // of pairs, so adding one makes the slots smaller while the discs keep their size.
    const QVector<QPair<QString, GlyphFn>> buttons = {
        {QStringLiteral("发布动态"), [](QPainter& q) { glyph::Plane(q, kBlue); }},
        {QStringLiteral("语音报告"), [](QPainter& q) { glyph::Microphone(q, kBlue); }},
        {QStringLiteral("预发布"), [](QPainter& q) { glyph::Clock(q, kBlue); }},
    };
    // The bubble of 320 units gives three slots of about 106.7 each. A slot has to hold at least
    // the disc, the gap and the caption: 56 + 4 + 20 = 80.
    const qreal step = bubble.height() / buttons.size();
    for (int i = 0; i < buttons.size(); ++i) {
        // The disc is lifted 10 units above the middle of its slot to make room for the caption,
        // which leaves the two together roughly centred. In the first slot the centre is 8 + 53.3
        // - 10 = 51.3.
        const QPointF centre(bubble.center().x(), bubble.top() + step * i + step / 2 - 10);
        const QRectF disc(centre.x() - 28, centre.y() - 28, 56, 56);
        Disc(p, disc, kWhite);
        GlyphIn(p, disc, 0.55, buttons[i].second);
        Text(p, QRectF(bubble.left(), disc.bottom() + 4, bubble.width(), 20), buttons[i].first, 13, kWhite,
             true);
    }
}

// A downloaded document in the download list.
void DocumentEntry(QPainter& p, const QRectF& bubble)
{
    const QRectF face = bubble.adjusted(16, 14, -16, -14);
    Face(p, face, 10);
    QPainterPath page;
    // The page is 54 high and starts 14 below the face's top. With the 110-unit bubble the face is
    // 82 high, so 14 units remain below it as well.
    const qreal x = face.left() + 16, y = face.top() + 14;
    page.moveTo(x, y);
    page.lineTo(x + 30, y);
    page.lineTo(x + 42, y + 12);
    page.lineTo(x + 42, y + 54);
    page.lineTo(x, y + 54);
    page.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawPath(page);
    Text(p, QRectF(x, y + 24, 42, 20), QStringLiteral("PDF"), 11, kWhite, true);
    // The text column starts 16 units to the right of the page, which is 42 wide. Name and details
    // share this left edge and the same width, one line above the other.
    Text(p, QRectF(x + 58, face.top() + 14, 200, 28), QStringLiteral("课程安排.pdf"), 17, kText, true,
         Qt::AlignLeft | Qt::AlignVCenter);
    Text(p, QRectF(x + 58, face.top() + 44, 200, 20), QStringLiteral("2.4 MB · 下载完成"), 12, kGrey, false,
         Qt::AlignLeft | Qt::AlignVCenter);
    // This box is measured from the right edge instead, ending 14 units before it and spanning the
    // full height, so the action stays level with the middle of the entry.
    Text(p, QRectF(face.right() - 74, face.top(), 60, face.height()), QStringLiteral("打开"), 16, kBlue,
         true);
}

// The page indicator of a report with its previous and next arrows.
void PageIndicator(QPainter& p, const QRectF& bubble)
{
    const QRectF face = bubble.adjusted(16, 12, -16, -12);
    Face(p, face, face.height() / 2);
    // The buttons leave 8 units above and below. An 84-unit bubble gives a face of 60 and buttons
    // of 44.
    const qreal side = face.height() - 16;
    // Both buttons sit 10 units from their end of the pill, so they are mirror images about the
    // centre and the page number between them can be laid out over the whole face.
    const QRectF previous(face.left() + 10, face.top() + 8, side, side);
    const QRectF next(face.right() - 10 - side, face.top() + 8, side, side);
    for (const auto& [disc, dir] : {std::make_pair(previous, Dir::Left), std::make_pair(next, Dir::Right)}) {
        Disc(p, disc, kBluePale);
        // The init-capture copies dir into a variable of the lambda's own, because a structured
        // binding cannot be captured directly before C++20.
        GlyphIn(p, disc, 0.7, [dir = dir](QPainter& q) { glyph::Chevron(q, kBlue, dir, 2.4); });
    }
    Text(p, face, QStringLiteral("3 / 12"), 20, kText, true);
}

// The main menu under the user's portrait.
void MainMenu(QPainter& p, const QRectF& bubble)
{
    // The face is inset by 22 vertically, more than in the other controls. The 196 x 300 bubble
    // leaves a menu of 164 x 256 starting at (576, 26).
    const QRectF face = bubble.adjusted(16, 22, -16, -22);
    Face(p, face, 8);
    const QRectF portrait(face.left() + 16, face.top() + 14, 36, 36);
    Disc(p, portrait, kBlueLight);
    GlyphIn(p, portrait, 0.7, [](QPainter& q) { glyph::Person(q, kWhite); });
    Text(p, QRectF(portrait.right() + 10, portrait.top(), 100, portrait.height()), QStringLiteral("我的账号"),
         15, kText, true, Qt::AlignLeft | Qt::AlignVCenter);
    const QStringList rows = {QStringLiteral("我的机构"), QStringLiteral("创建机构"),
                              QStringLiteral("退出登录")};
    const qreal top = portrait.bottom() + 14;
    // The rows share what remains under the portrait, less 8 units at the bottom: (282 - 8 - 90) /
    // 3, about 61.3 each. More rows become lower instead of running out of the face.
    const qreal row_height = (face.bottom() - 8 - top) / rows.size();
    for (int i = 0; i < rows.size(); ++i) {
        const QRectF row(face.left(), top + row_height * i, face.width(), row_height);
        // Set anew for each row, so the separator does not depend on the pen left behind by
        // drawing the previous row's text. The line lies on the row's upper edge, so the first one
        // divides the menu from the portrait.
        p.setPen(QPen(kPanel, 1));
        p.drawLine(QPointF(row.left() + 12, row.top()), QPointF(row.right() - 12, row.top()));
        Text(p, row, rows[i], 15, kGreyDark);
    }
}

// A 9-slice shadow frame: soft shadow around a white rounded card.
void ShadowCard(QImage& image, const QRectF& card, int blur, int alpha)
{
    // This routine receives the image directly and not through Painted, so it has to clear the
    // background and set the render hints itself. The area around the card must be transparent for
    // the shadow to blend with what lies beneath.
    image.fill(Qt::transparent);
    // The shadow is put into the image first and the card covers its middle. Moving it down by 6
    // shows more of it below the card than above, so the card needs a wider margin at the bottom:
    // the message box leaves 66 pixels above and 105 below.
    Shadow(image, card.translated(0, 6), 8, blur, QColor(0, 0, 0, alpha));
    // Created after the shadow is finished, so no painter of this function is active on the image
    // while Shadow works on it.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
    p.drawRoundedRect(card, 8, 8);
}

}  // namespace

// Returns new entries on each call, with the guidance pictures following those of the table. The
// glyph namespace is opened inside the function so that short names such as Close or Share stay
// out of the rest of the file's scope.
QVector<IconSpec> StillIcons()
{
    using namespace glyph;
    // Black at 115 of 255, about 45 percent, so that a button laid over a picture or a video
    // darkens it without hiding it. Lambdas that need it capture it by value, while OnDisc takes
    // it as its colour.
    const QColor veil(0, 0, 0, 115);
    QVector<IconSpec> icons = {
        // resources/
        Icon(QStringLiteral("blank.png"), 386, 298,
             [](QPainter& p, const QRectF& r) { EmptyState(p, r, QStringLiteral("暂无内容"), false); }),
        Icon(QStringLiteral("failed.png"), 386, 298,
             [](QPainter& p, const QRectF& r) { EmptyState(p, r, QStringLiteral("加载失败"), true); }),
        Plain(QStringLiteral("blue_return.png"), 48, 0.75,
              [](QPainter& p) { Chevron(p, kBlue, Dir::Left, 2.4); }),
        Icon(QStringLiteral("checked.png"), 16, 16,
             [](QPainter& p, const QRectF& r) {
                 Disc(p, r, kBlue);
                 // At 16 pixels one glyph unit is 16 / 24 of a pixel. Width 3.0 therefore makes a
                 // 2-pixel tick, where the default of 2.0 would give a thin one of about 1.3.
                 GlyphIn(p, r, 1.0, [](QPainter& q) { Check(q, kWhite, 3.0); });
             }),
        Icon(QStringLiteral("unchecked.png"), 16, 16,
             [](QPainter& p, const QRectF& r) { Ring(p, r, kGreyLight, 1.2, kWhite); }),
        Plain(QStringLiteral("close.png"), 24, 1.0, [](QPainter& p) { Close(p, kGrey); }),
        Plain(QStringLiteral("close_hover.png"), 24, 1.0, [](QPainter& p) { Close(p, kBlue); }),
        // White: it lies on the red banner of a failed post.
        Plain(QStringLiteral("close_tips.png"), 24, 1.0, [](QPainter& p) { Close(p, kWhite, 1.8); }),
        OnDisc(QStringLiteral("close_video.png"), 40, veil, 0.7, [](QPainter& p) { Close(p, kWhite, 2.2); }),
        Plain(QStringLiteral("down.png"), 24, 1.0,
              [](QPainter& p) { Chevron(p, kGrey, Dir::Down, 2.0, 0.8); }),
        Plain(QStringLiteral("up.png"), 24, 1.0, [](QPainter& p) { Chevron(p, kGrey, Dir::Up, 2.0, 0.8); }),
        Icon(QStringLiteral("download.png"), 40, 32,
             [=](QPainter& p, const QRectF& r) {
                 p.setPen(Qt::NoPen);
                 p.setBrush(veil);
                 p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 6, 6);
                 GlyphIn(p, r, 0.75, [](QPainter& q) { Download(q, kWhite); });
             }),
        Icon(QStringLiteral("next.png"), 42, 64,
             [=](QPainter& p, const QRectF& r) {
                 // The same plate and chevron are drawn for previous.png with the direction
                 // reversed. The two belong together as a pair, so a change of veil, inset or
                 // radius has to be made in both.
                 p.setPen(Qt::NoPen);
                 p.setBrush(veil);
                 p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 8, 8);
                 GlyphIn(p, r, 0.95, [](QPainter& q) { Chevron(q, kWhite, Dir::Right, 2.2, 1.1); });
             }),
        Icon(QStringLiteral("previous.png"), 42, 64,
             [=](QPainter& p, const QRectF& r) {
                 p.setPen(Qt::NoPen);
                 p.setBrush(veil);
                 p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 8, 8);
                 GlyphIn(p, r, 0.95, [](QPainter& q) { Chevron(q, kWhite, Dir::Left, 2.2, 1.1); });
             }),
        Plain(QStringLiteral("drop_down.png"), 24, 1.0, [](QPainter& p) { Triangle(p, kGrey, Dir::Down); }),
        Plain(QStringLiteral("drop_down_hover.png"), 24, 1.0,
              [](QPainter& p) { Triangle(p, kBlue, Dir::Up); }),
        Plain(QStringLiteral("home.png"), 48, 0.6, [](QPainter& p) { House(p, kGrey); }),
        Plain(QStringLiteral("home_hover.png"), 48, 0.6, [](QPainter& p) { House(p, kBlue); }),
        Plain(QStringLiteral("home_pressed.png"), 48, 0.6, [](QPainter& p) { House(p, kBlueDark); }),
        Plain(QStringLiteral("shrink.png"), 24, 1.0, [](QPainter& p) { Minimise(p, kGrey); }),
        Plain(QStringLiteral("glass.png"), 24, 0.9, [](QPainter& p) { Magnifier(p, kGrey); }),
        Plain(QStringLiteral("glass_sele.png"), 24, 0.9, [](QPainter& p) { Magnifier(p, kBlue); }),
        OnDisc(QStringLiteral("groupDefaultAvatar.png"), 96, kSlateLight, 0.62,
               [](QPainter& p) { People(p, kWhite); }),
        Icon(QStringLiteral("logo.png"), 96, 96,
             [](QPainter& p, const QRectF& r) {
                 QLinearGradient g(r.topLeft(), r.bottomRight());
                 g.setColorAt(0, QColor(0x3D, 0x82, 0xF5));
                 g.setColorAt(1, kBlueDark);
                 p.setPen(Qt::NoPen);
                 p.setBrush(g);
                 p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 22, 22);
                 // adjusted with the same value for top and bottom moves the rectangle down by 4
                 // without resizing it. This gives the dot above the letter more room.
                 GlyphIn(p, r.adjusted(0, 4, 0, 4), 0.62, [](QPainter& q) { LetterV(q, kWhite); });
                 // The dot is centred horizontally but has a fixed top of 14, so it covers y 14 to
                 // 24 in the 96-pixel icon.
                 Disc(p, QRectF(r.center().x() - 5, 14, 10, 10), kBlueLight);
             }),
        IconSpec{QStringLiteral("resources/messagebox_shadow.png"), QSize(664, 416),
                 [](QImage& image) { ShadowCard(image, QRectF(92, 66, 480, 245), 48, 90); }},
        Plain(QStringLiteral("pause_small.png"), 24, 0.9, [](QPainter& p) { Pause(p, kWhite); }),
        Plain(QStringLiteral("play_small.png"), 24, 0.9, [](QPainter& p) { Play(p, kWhite); }),
        Icon(QStringLiteral("play.png"), 64, 64,
             [=](QPainter& p, const QRectF& r) {
                 Ring(p, r.adjusted(1, 1, -1, -1), kWhite, 2.5, veil);
                 // Moves the glyph 3 pixels to the right of the ring's centre and leaves its size
                 // unchanged, unlike an inset, which would have opposite signs.
                 GlyphIn(p, r.adjusted(3, 0, 3, 0), 0.55, [](QPainter& q) { Play(q, kWhite); });
             }),
        Plain(QStringLiteral("return.png"), 40, 0.7,
              [](QPainter& p) { Arrow(p, kGreyDark, Dir::Left, 2.0); }),
        Icon(QStringLiteral("userDefaultAvatar.png"), 96, 96,
             [](QPainter& p, const QRectF& r) {
                 QPainterPath clip;
                 clip.addEllipse(r.adjusted(1, 1, -1, -1));
                 // The clip has to be in place before the drawing starts. The figure's rectangle
                 // is moved down by 14 and reaches y 110 in a 96-pixel icon, so without the clip
                 // it could spill over the circle. The clip is never removed, since the painter
                 // ends with this icon.
                 p.setClipPath(clip);
                 Disc(p, r, kGreyLight);
                 GlyphIn(p, r.adjusted(0, 14, 0, 14), 0.78, [](QPainter& q) { Person(q, kWhite); });
             }),

        // resources/institutemanagement/
        Icon(QStringLiteral("institutemanagement/creation.png"), 24, 24,
             [](QPainter& p, const QRectF& r) {
                 // The hover version uses the same two-pixel inset and the same glyph share, so
                 // the symbol neither jumps nor changes size when the pointer enters.
                 Ring(p, r.adjusted(2, 2, -2, -2), kGrey, 1.6);
                 GlyphIn(p, r, 0.8, [](QPainter& q) { Plus(q, kGrey, 2.0); });
             }),
        Icon(QStringLiteral("institutemanagement/creation_hover.png"), 24, 24,
             [](QPainter& p, const QRectF& r) {
                 Disc(p, r.adjusted(2, 2, -2, -2), kBlue);
                 GlyphIn(p, r, 0.8, [](QPainter& q) { Plus(q, kWhite, 2.0); });
             }),
        Plain(QStringLiteral("institutemanagement/edit_org_info.png"), 24, 0.95,
              [](QPainter& p) { Pencil(p, kGrey); }),
        Plain(QStringLiteral("institutemanagement/edit_org_info_hover.png"), 24, 0.95,
              [](QPainter& p) { Pencil(p, kBlue); }),
        Plain(QStringLiteral("institutemanagement/show_menu.png"), 24, 1.0,
              [](QPainter& p) { Dots(p, kGrey); }),

        // resources/login/
        LoginCorner(QStringLiteral("login/account_login.png"), [](QPainter& p) { QrCode(p, kBlue); }),
        LoginTip(QStringLiteral("login/account_login_tip.png"), QStringLiteral("账号密码登录")),
        Plain(QStringLiteral("login/cipher.png"), 40, 0.6, [](QPainter& p) { Eye(p, kGrey, false); }),
        Plain(QStringLiteral("login/cipher_hover.png"), 40, 0.6, [](QPainter& p) { Eye(p, kBlue, false); }),
        Icon(QStringLiteral("login/fp_complete.png"), 136, 136,
             [](QPainter& p, const QRectF& r) {
                 // Two discs with one centre form a badge with a rim: diameters of 132 and 104
                 // leave a pale ring 14 pixels wide. The larger one has to come first.
                 Disc(p, r.adjusted(2, 2, -2, -2), kBluePale);
                 Disc(p, r.adjusted(16, 16, -16, -16), kBlue);
                 GlyphIn(p, r, 0.6, [](QPainter& q) { Check(q, kWhite, 2.2); });
             }),
        Icon(QStringLiteral("login/login_background.png"), 1280, 720,
             [](QPainter& p, const QRectF& r) {
                 // The gradient follows the rectangle, but the shapes over it are placed in
                 // absolute pixels for 1280 x 720. Another size would need new coordinates for
                 // them.
                 QLinearGradient sky(r.topLeft(), r.bottomRight());
                 sky.setColorAt(0, QColor(0x3D, 0x82, 0xF5));
                 sky.setColorAt(0.55, kBlue);
                 sky.setColorAt(1, QColor(0x10, 0x44, 0xA8));
                 p.fillRect(r, sky);
                 // Large soft shapes give the plain field some depth.
                 p.setPen(Qt::NoPen);
                 p.setBrush(QColor(255, 255, 255, 18));
                 // The circle of radius 420 extends beyond the left and bottom edges and is cut
                 // off there, as are parts of the two others. With alphas of 10 to 18 out of 255
                 // they lighten the gradient slightly, and a little more where they overlap each
                 // other or the wave.
                 p.drawEllipse(QPointF(180, 620), 420, 420);
                 p.setBrush(QColor(255, 255, 255, 14));
                 p.drawEllipse(QPointF(1150, 90), 330, 330);
                 p.setBrush(QColor(255, 255, 255, 10));
                 p.drawEllipse(QPointF(1040, 700), 220, 220);
                 QPainterPath wave;
                 wave.moveTo(0, 560);
                 // The control points pull the line first up towards y 480 and then down towards
                 // 660. Halfway along the curve, at x 520, it is at 562.5; it is near 540 a
                 // quarter of the way and near 574 at three quarters.
                 wave.cubicTo(320, 480, 640, 660, 1280, 520);
                 // Running down to both bottom corners turns the curve into a closed area, so the
                 // fill reaches the lower edge of the picture.
                 wave.lineTo(1280, 720);
                 wave.lineTo(0, 720);
                 wave.closeSubpath();
                 p.setBrush(QColor(255, 255, 255, 22));
                 p.drawPath(wave);
             }),
        Plain(QStringLiteral("login/plain.png"), 40, 0.6, [](QPainter& p) { Eye(p, kGrey, true); }),
        Plain(QStringLiteral("login/plain_hover.png"), 40, 0.6, [](QPainter& p) { Eye(p, kBlue, true); }),
        LoginCorner(QStringLiteral("login/qrcode_login.png"), [](QPainter& p) { Monitor(p, kBlue); }),
        LoginTip(QStringLiteral("login/qrcode_login_tip.png"), QStringLiteral("扫码登录")),
        Icon(QStringLiteral("login/orgDefaultAvatar.png"), 96, 96,
             [](QPainter& p, const QRectF& r) {
                 p.setPen(Qt::NoPen);
                 p.setBrush(kBlue);
                 p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 16, 16);
                 GlyphIn(p, r, 0.62, [](QPainter& q) { Building(q, kWhite, kBlue); });
             }),

        // resources/meetingreport/
        Plain(QStringLiteral("meetingreport/fullscreen.png"), 40, 0.6,
              [](QPainter& p) { FullScreen(p, kGreyDark); }),
        Plain(QStringLiteral("meetingreport/network_bad.png"), 24, 1.0,
              [](QPainter& p) { SignalBars(p, kOrange, kPanel, 2); }),
        Plain(QStringLiteral("meetingreport/network_good.png"), 24, 1.0,
              [](QPainter& p) { SignalBars(p, kGreen, kPanel, 4); }),
        Plain(QStringLiteral("meetingreport/network_normal.png"), 24, 1.0,
              [](QPainter& p) { SignalBars(p, kBlue, kPanel, 3); }),
        Plain(QStringLiteral("meetingreport/network_verybad.png"), 24, 1.0,
              [](QPainter& p) { SignalBars(p, kRedLight, kPanel, 1); }),
        OnDisc(QStringLiteral("meetingreport/left.png"), 40, kPanel, 0.8,
               [](QPainter& p) { Chevron(p, kGreyDark, Dir::Left, 2.2, 0.9); }),
        OnDisc(QStringLiteral("meetingreport/left_hover.png"), 40, kBlue, 0.8,
               [](QPainter& p) { Chevron(p, kWhite, Dir::Left, 2.2, 0.9); }),
        OnDisc(QStringLiteral("meetingreport/right.png"), 40, kPanel, 0.8,
               [](QPainter& p) { Chevron(p, kGreyDark, Dir::Right, 2.2, 0.9); }),
        OnDisc(QStringLiteral("meetingreport/right_hover.png"), 40, kBlue, 0.8,
               [](QPainter& p) { Chevron(p, kWhite, Dir::Right, 2.2, 0.9); }),
        OnDisc(QStringLiteral("meetingreport/pause.png"), 40, veil, 0.6,
               [](QPainter& p) { Pause(p, kWhite); }),
        OnDisc(QStringLiteral("meetingreport/pause_hover.png"), 40, kBlue, 0.6,
               [](QPainter& p) { Pause(p, kWhite); }),
        OnDisc(QStringLiteral("meetingreport/play.png"), 40, veil, 0.6, [](QPainter& p) { Play(p, kWhite); }),
        OnDisc(QStringLiteral("meetingreport/play_hover.png"), 40, kBlue, 0.6,
               [](QPainter& p) { Play(p, kWhite); }),
        OnDisc(QStringLiteral("meetingreport/selected.png"), 28, kBlue, 0.9,
               [](QPainter& p) { Check(p, kWhite, 2.6); }),
        Icon(QStringLiteral("meetingreport/unselected.png"), 28, 28,
             [](QPainter& p, const QRectF& r) {
                 // The same one-pixel inset as the disc of selected.png, which is also 28 pixels
                 // wide, so both states occupy the same circle and toggling does not shift the
                 // mark.
                 Ring(p, r.adjusted(1, 1, -1, -1), kSlateLight, 1.6, kWhite);
             }),
        Icon(QStringLiteral("meetingreport/attend.png"), 64, 64,
             [](QPainter& p, const QRectF& r) {
                 Ring(p, r.adjusted(1, 1, -1, -1), kWhite, 2.5, kBlue);
                 GlyphIn(p, r, 0.5, [](QPainter& q) { Camera(q, kWhite); });
             }),

        // resources/meetingreport/voice_discussion/
        OnDisc(QStringLiteral("meetingreport/voice_discussion/start_discussion.png"), 48, kBlue, 0.55,
               [](QPainter& p) { Microphone(p, kWhite); }),
        OnDisc(QStringLiteral("meetingreport/voice_discussion/end_discussion.png"), 48, kRed, 0.55,
               [](QPainter& p) { Microphone(p, kWhite, true); }),
        Plain(QStringLiteral("meetingreport/voice_discussion/renew_list.png"), 24, 1.0,
              [](QPainter& p) { Refresh(p, kGrey); }),
        Plain(QStringLiteral("meetingreport/voice_discussion/search.png"), 24, 0.9,
              [](QPainter& p) { Magnifier(p, kGrey); }),
        IconSpec{QStringLiteral("resources/meetingreport/voice_discussion/shadow.png"), QSize(96, 96),
                 [](QImage& image) { ShadowCard(image, QRectF(24, 20, 48, 48), 18, 70); }},
        Icon(QStringLiteral("meetingreport/voice_discussion/empty_icon.png"), 238, 105,
             [](QPainter& p, const QRectF& r) {
                 // An empty queue: two blank rows beside a muted microphone.
                 p.setPen(Qt::NoPen);
                 p.setBrush(kPanelLight);
                 // The rows are 30 high and the bars inside them 8, offset by 11, which centres
                 // each bar: 18 + 15 and 29 + 4 both give 33. The lower row repeats this 40 pixels
                 // further down.
                 p.drawRoundedRect(QRectF(70, 18, 150, 30), 8, 8);
                 p.drawRoundedRect(QRectF(70, 58, 150, 30), 8, 8);
                 // The second bar is shorter, 56 against 80, so the rows read as text of different
                 // length.
                 p.setBrush(kPanel);
                 p.drawRoundedRect(QRectF(84, 29, 80, 8), 4, 4);
                 p.drawRoundedRect(QRectF(84, 69, 56, 8), 4, 4);
                 // The disc ends at x 66, four pixels before the rows start at 70. Disc and glyph
                 // use the same rectangle and must be moved together.
                 Disc(p, QRectF(14, 26, 52, 52), kBluePale);
                 GlyphIn(p, QRectF(14, 26, 52, 52), 0.6, [](QPainter& q) { Microphone(q, kSlateLight); });
                 Q_UNUSED(r);
             }),

        // resources/message/
        Plain(QStringLiteral("message/message.png"), 48, 0.6, [](QPainter& p) { Bell(p, kGrey); }),
        Plain(QStringLiteral("message/message_hover.png"), 48, 0.6, [](QPainter& p) { Bell(p, kBlue); }),
        Icon(QStringLiteral("message/unread_state.png"), 16, 16,
             [](QPainter& p, const QRectF& r) { Disc(p, r.adjusted(3, 3, -3, -3), kRedLight); }),

        // resources/myattention/
        Plain(QStringLiteral("myattention/refresh.png"), 48, 0.6, [](QPainter& p) { Refresh(p, kGrey); }),
        Plain(QStringLiteral("myattention/refresh_click.png"), 48, 0.6,
              [](QPainter& p) { Refresh(p, kBlueDark); }),
        Plain(QStringLiteral("myattention/refresh_hover.png"), 48, 0.6,
              [](QPainter& p) { Refresh(p, kBlue); }),
        Plain(QStringLiteral("myattention/share.png"), 24, 1.0, [](QPainter& p) { Share(p, kGrey); }),
        Plain(QStringLiteral("myattention/share_hover.png"), 24, 1.0, [](QPainter& p) { Share(p, kBlue); }),
        Plain(QStringLiteral("myattention/more.png"), 40, 0.6,
              [](QPainter& p) { Chevron(p, kGrey, Dir::Right); }),
        Icon(QStringLiteral("myattention/Artboard.png"), 320, 240,
             [](QPainter& p, const QRectF& r) {
                 QLinearGradient g(r.topLeft(), r.bottomRight());
                 g.setColorAt(0, QColor(0x3D, 0x82, 0xF5));
                 g.setColorAt(1, kBlueDark);
                 p.fillRect(r, g);
                 Disc(p, QRectF(110, 50, 100, 100), QColor(255, 255, 255, 40));
                 GlyphIn(p, QRectF(110, 50, 100, 100), 0.6, [](QPainter& q) { Microphone(q, kWhite); });
                 p.setPen(glyph::Stroke(QColor(255, 255, 255, 150), 3));
                 // The arcs have radii 58 + 14 = 72 and 58 + 28 = 86 around (160, 100), the centre
                 // of the disc, whose own radius is 50. The first arc thus leaves a gap of about
                 // 20 pixels.
                 for (int i = 1; i <= 2; ++i) {
                     const qreal rr = 58 + i * 14;
                     // Qt counts angles in sixteenths of a degree, counter-clockwise from three
                     // o'clock. This arc covers -35 to 35 degrees on the right and the next one
                     // 145 to 215 on the left. The outer arc reaches down to about 100 + 86 *
                     // sin(35) = 149, well above the caption at 168.
                     p.drawArc(QRectF(160 - rr, 100 - rr, 2 * rr, 2 * rr), -35 * 16, 70 * 16);
                     p.drawArc(QRectF(160 - rr, 100 - rr, 2 * rr, 2 * rr), 145 * 16, 70 * 16);
                 }
                 Text(p, QRectF(0, 168, r.width(), 40), QStringLiteral("语音报告"), 24, kWhite, true);
             }),
        Plain(QStringLiteral("myattention/close_comment.png"), 24, 0.9, [](QPainter& p) { Close(p, kGrey); }),
        Plain(QStringLiteral("myattention/document_logo.png"), 24, 1.0,
              [](QPainter& p) { Document(p, kGreyDark); }),
        Plain(QStringLiteral("myattention/picture_logo.png"), 24, 1.0,
              [](QPainter& p) { Picture(p, kGreyDark); }),
        Plain(QStringLiteral("myattention/video_logo.png"), 24, 1.0,
              [](QPainter& p) { Camera(p, kGreyDark); }),
        Icon(QStringLiteral("myattention/placeholder.png"), 160, 160,
             [](QPainter& p, const QRectF& r) {
                 // The fill covers the whole square, so the placeholder is opaque and takes up the
                 // same area as the picture it stands in for.
                 p.fillRect(r, kPanelLight);
                 GlyphIn(p, r, 0.4, [](QPainter& q) { Picture(q, kGreyLight); });
             }),
        Plain(QStringLiteral("myattention/unfold.png"), 40, 0.6,
              [](QPainter& p) { Chevron(p, kGrey, Dir::Down, 2.0, 0.8); }),
        Plain(QStringLiteral("myattention/unfold_hover.png"), 40, 0.6,
              [](QPainter& p) { Chevron(p, kBlue, Dir::Down, 2.0, 0.8); }),

        // resources/myattention/activitycontrol/
        Plain(QStringLiteral("myattention/activitycontrol/comment.png"), 40, 0.6,
              [](QPainter& p) { Bubble(p, kSlate); }),
        Plain(QStringLiteral("myattention/activitycontrol/comment_hover.png"), 40, 0.6,
              [](QPainter& p) { Bubble(p, kBlue); }),
        Plain(QStringLiteral("myattention/activitycontrol/like.png"), 40, 0.6,
              [](QPainter& p) { Thumb(p, kSlate, false); }),
        Plain(QStringLiteral("myattention/activitycontrol/like_hover.png"), 40, 0.6,
              [](QPainter& p) { Thumb(p, kBlue, false); }),
        Plain(QStringLiteral("myattention/activitycontrol/liked.png"), 40, 0.6,
              [](QPainter& p) { Thumb(p, kBlue, true); }),

        // resources/myattention/buttongroup/
        OnDisc(QStringLiteral("myattention/buttongroup/clock.png"), 48, kOrange, 0.55,
               [](QPainter& p) { Clock(p, kWhite); }),
        OnDisc(QStringLiteral("myattention/buttongroup/groupevent.png"), 48, kRedLight, 0.55,
               [](QPainter& p) { Calendar(p, kWhite); }),
        OnDisc(QStringLiteral("myattention/buttongroup/plane.png"), 48, kBlue, 0.55,
               [](QPainter& p) { Plane(p, kWhite); }),
        OnDisc(QStringLiteral("myattention/buttongroup/video.png"), 48, kSlate, 0.55,
               [](QPainter& p) { Camera(p, kWhite); }),
        OnDisc(QStringLiteral("myattention/buttongroup/voice.png"), 48, kGreen, 0.55,
               [](QPainter& p) { Microphone(p, kWhite); }),

        // resources/myattention/document/
        FileKind(QStringLiteral("myattention/document/doc.png"), kBlue, QStringLiteral("DOC")),
        FileKind(QStringLiteral("myattention/document/pdf.png"), kRed, QStringLiteral("PDF")),
        FileKind(QStringLiteral("myattention/document/ppt.png"), QColor(0xE8, 0x71, 0x0A),
                 QStringLiteral("PPT")),
        FileKind(QStringLiteral("myattention/document/xls.png"), kGreen, QStringLiteral("XLS")),
        FileKind(QStringLiteral("myattention/document/previewEnableFileType.png"), kSlateLight, QString()),
        Plain(QStringLiteral("myattention/document/add_file.png"), 22, 1.0,
              [](QPainter& p) { Plus(p, kGreyLight, 2.6); }),
        Plain(QStringLiteral("myattention/document/add_file_hover.png"), 22, 1.0,
              [](QPainter& p) { Plus(p, kGrey, 2.6); }),
        Plain(QStringLiteral("myattention/document/download_file.png"), 40, 0.6,
              [](QPainter& p) { Download(p, kGrey); }),
        Plain(QStringLiteral("myattention/document/download_file_hover.png"), 40, 0.6,
              [](QPainter& p) { Download(p, kBlue); }),

        // resources/myattention/groupevent/
        OnDisc(QStringLiteral("myattention/groupevent/adder.png"), 24, kBlue, 0.9,
               [](QPainter& p) { Plus(p, kWhite); }),
        OnDisc(QStringLiteral("myattention/groupevent/minus.png"), 24, kGreyLight, 0.9,
               [](QPainter& p) { Minus(p, kWhite); }),
        Icon(
            QStringLiteral("myattention/groupevent/radio_off.png"), 22, 22,
            [](QPainter& p, const QRectF& r) { Ring(p, r.adjusted(1, 1, -1, -1), kGreyLight, 1.6, kWhite); }),
        Icon(QStringLiteral("myattention/groupevent/radio_on.png"), 22, 22,
             [](QPainter& p, const QRectF& r) {
                 // Identical to the ring of radio_off.png apart from its colour, so the outline
                 // stays in place when the choice changes. The dot inside measures 22 - 12 = 10
                 // pixels.
                 Ring(p, r.adjusted(1, 1, -1, -1), kBlue, 1.6, kWhite);
                 Disc(p, r.adjusted(6, 6, -6, -6), kBlue);
             }),
        Plain(QStringLiteral("myattention/groupevent/url_used.png"), 16, 1.0,
              [](QPainter& p) { Exclamation(p, kRedLight); }),
        Plain(QStringLiteral("myattention/groupevent/back.png"), 21, 1.0,
              [](QPainter& p) { Arrow(p, kGreyDark, Dir::Left, 2.0); }),
        Plain(QStringLiteral("myattention/groupevent/last.png"), 14, 1.0,
              [](QPainter& p) { Chevron(p, kGreyDark, Dir::Left, 2.6); }),
        Plain(QStringLiteral("myattention/groupevent/next.png"), 14, 1.0,
              [](QPainter& p) { Chevron(p, kGreyDark, Dir::Right, 2.6); }),
        Icon(QStringLiteral("myattention/groupevent/check_off.png"), 16, 16,
             [](QPainter& p, const QRectF& r) {
                 p.setPen(QPen(kGreyLight, 1.2));
                 p.setBrush(kWhite);
                 // The inset of 0.6 is half the pen width of 1.2. A stroke is centred on its path,
                 // so its outer edge then falls exactly on the icon's edge and nothing is cut off.
                 p.drawRoundedRect(r.adjusted(0.6, 0.6, -0.6, -0.6), 3, 3);
             }),
        Icon(QStringLiteral("myattention/groupevent/check_on.png"), 16, 16,
             [](QPainter& p, const QRectF& r) {
                 p.setPen(Qt::NoPen);
                 p.setBrush(kBlue);
                 // Without a pen the fill may use the full rectangle. That gives the same outer
                 // size as the unchecked box, whose stroke also ends at the icon's edge.
                 p.drawRoundedRect(r, 3, 3);
                 GlyphIn(p, r, 1.0, [](QPainter& q) { Check(q, kWhite, 3.0); });
             }),
        Plain(QStringLiteral("myattention/groupevent/dialog.png"), 24, 1.0,
              [](QPainter& p) { Details(p, kGrey); }),
        Plain(QStringLiteral("myattention/groupevent/del.png"), 24, 1.0,
              [](QPainter& p) { Trash(p, kGrey); }),
        Plain(QStringLiteral("myattention/groupevent/down.png"), 24, 1.0,
              [](QPainter& p) { Chevron(p, kGrey, Dir::Down, 2.0, 0.8); }),
        Plain(QStringLiteral("myattention/groupevent/edit.png"), 24, 1.0,
              [](QPainter& p) { Pencil(p, kGrey); }),
        Plain(QStringLiteral("myattention/groupevent/editor.png"), 24, 1.0,
              [](QPainter& p) { Editor(p, kBlue); }),

        // resources/myattention/voice/
        OnDisc(QStringLiteral("myattention/voice/voice_play.png"), 40, kBlue, 0.55,
               [](QPainter& p) { Play(p, kWhite); }),
        OnDisc(QStringLiteral("myattention/voice/voice_play_hover.png"), 40, kBlueDark, 0.55,
               [](QPainter& p) { Play(p, kWhite); }),

        // resources/usertip/
        Icon(QStringLiteral("usertip/user_know_button.png"), 306, 132,
             [](QPainter& p, const QRectF& r) {
                 p.setPen(QPen(kWhite, 4));
                 p.setBrush(Qt::NoBrush);
                 // The outline runs 4 pixels inside the edge, enough for half of the 4-pixel pen.
                 // Radius 60 is close to half the remaining height of 124 and gives almost
                 // semicircular ends; AbsoluteSize makes it a length and not a percentage.
                 p.drawRoundedRect(r.adjusted(4, 4, -4, -4), 60, 60, Qt::AbsoluteSize);
                 Text(p, r, QStringLiteral("我知道了"), 44, kWhite, true);
             }),
    };

    // Each row lists file, label size, bubble, caption box, caption, arrow start, arrow end, bend
    // and control. The arrow starts near the caption and stops short of the bubble: in the first
    // row the bubble ends at y 68 and the arrow at 74. Boxes must fit the label, as there with the
    // caption ending at x 660 of 665 and y 210 of 238.
    const QVector<TipLayout> tips = {
        {QStringLiteral("hint_title1@3x.png"), QSize(665, 238), QRectF(4, 4, 250, 64),
         QRectF(40, 170, 620, 40), QStringLiteral("您加入的所有圈子，包括机构圈和其他圈，都会在这里列出"),
         QPointF(120, 166), QPointF(110, 74), 0.25, CircleTabs},
        {QStringLiteral("hint_title2@3x.png"), QSize(473, 206), QRectF(4, 4, 280, 72),
         QRectF(40, 150, 420, 40), QStringLiteral("点击这里，管理您的机构"), QPointF(100, 146),
         QPointF(90, 82), 0.3, OrganizationTitle},
        {QStringLiteral("hint_core@3x.png"), QSize(708, 337), QRectF(590, 8, 110, 320),
         QRectF(10, 150, 440, 40), QStringLiteral("在这里发布动态、进行语音报告和预发布"), QPointF(400, 196),
         QPointF(580, 170), -0.3, FunctionButtons},
        {QStringLiteral("hint_member@3x.png"), QSize(640, 225), QRectF(460, 150, 172, 68),
         QRectF(10, 30, 460, 40), QStringLiteral("查看圈成员，邀请机构成员加入圈子"), QPointF(360, 78),
         QPointF(470, 160), -0.3, Pill([](QPainter& q) { People(q, kBlue); }, QStringLiteral("圈成员"))},
        {QStringLiteral("hint_back@3x.png"), QSize(348, 206), QRectF(4, 4, 76, 76), QRectF(30, 150, 310, 40),
         QStringLiteral("点击这里返回上一页"), QPointF(80, 146), QPointF(50, 86), 0.3,
         RoundButton([](QPainter& q) { Chevron(q, kBlue, Dir::Left, 2.6); })},
        {QStringLiteral("hint_template@3x.png"), QSize(450, 192), QRectF(130, 116, 210, 68),
         QRectF(10, 20, 430, 40), QStringLiteral("下载表格模板，快速导入机构成员"), QPointF(200, 66),
         QPointF(230, 110), 0.2, Pill([](QPainter& q) { Download(q, kBlue); }, QStringLiteral("下载模板"))},
        {QStringLiteral("hint_file@3x.png"), QSize(382, 256), QRectF(4, 140, 374, 110),
         QRectF(10, 30, 360, 40), QStringLiteral("文件可以直接打开哦"), QPointF(120, 78), QPointF(150, 132),
         0.2, DocumentEntry},
        {QStringLiteral("hint_full@3x.png"), QSize(332, 164), QRectF(250, 4, 76, 76),
         QRectF(10, 110, 240, 40), QStringLiteral("点击切换全屏"), QPointF(180, 112), QPointF(250, 60), -0.3,
         RoundButton([](QPainter& q) { FullScreen(q, kBlue); })},
        {QStringLiteral("hint_cut@3x.png"), QSize(360, 262), QRectF(20, 170, 320, 84),
         QRectF(60, 40, 280, 40), QStringLiteral("点击这里翻页"), QPointF(180, 88), QPointF(180, 162), 0.2,
         PageIndicator},
        {QStringLiteral("hint_pull@3x.png"), QSize(762, 312), QRectF(560, 4, 196, 300),
         QRectF(10, 130, 400, 40), QStringLiteral("在这里创建机构、查看我的机构"), QPointF(330, 176),
         QPointF(550, 120), -0.3, MainMenu},
        {QStringLiteral("hint_creation@3x.png"), QSize(296, 155), QRectF(222, 4, 68, 68),
         QRectF(10, 104, 230, 40), QStringLiteral("点击这里创建圈"), QPointF(170, 104), QPointF(222, 52),
         -0.3, RoundButton([](QPainter& q) { Plus(q, kBlue, 2.6); })},
        {QStringLiteral("hint_video@3x.png"), QSize(453, 238), QRectF(110, 140, 230, 90),
         QRectF(10, 30, 430, 40), QStringLiteral("在这里打开本地视频"), QPointF(200, 78), QPointF(220, 132),
         0.2, Pill([](QPainter& q) { Play(q, kBlue); }, QStringLiteral("打开本地视频"))},
    };
    // TipPicture copies what it needs from each layout, so the entries stay valid after this
    // vector is destroyed at the end of the function.
    for (const TipLayout& tip : tips)
        icons.append(TipPicture(tip));
    return icons;
}

QVector<AnimationSpec> Animations()
{
    AnimationSpec voice;
    voice.file = QStringLiteral("resources/myattention/voice/voice_playing.gif");
    voice.size = QSize(54, 64);
    // Three frames of 300 ms each make a cycle of 900 ms.
    voice.frame_count = 3;
    voice.delay_ms = 300;
    // Painted cannot be used here because its routines know no frame number, so the background,
    // the painter and the hint are set up by hand. Each call starts from a filled image and leaves
    // no trace of an earlier frame.
    voice.paint = [](QImage& image, int frame) {
        // The strip has no background of its own: the card's grey shows.
        image.fill(QColor(0xF5, 0xF5, 0xF5));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The frame number is passed straight on as the number of waves. Raising frame_count
        // therefore also asks SoundWaves for more waves, and the glyph has to be able to draw
        // them.
        GlyphIn(p, QRectF(QPointF(0, 0), QSizeF(image.size())), 1.0,
                [frame](QPainter& q) { glyph::SoundWaves(q, kBlue, frame); });
    };
    return {voice};
}
