#pragma once

#include <QObject>
#include <QPointF>
#include <QRect>
#include <QSizeF>

class QMouseEvent;
class QWidget;
class QWindow;

// Moving and resizing a frameless top-level window through the window system,
// with a border band along its edges in which a press resizes the window.
namespace frameless_window {

// Width of the border band in device pixels.
constexpr int kBorderWidth = 5;

// The edges whose band holds the point, both given in device pixels of the
// window: left when 0 < x < border, right when width - border < x < width,
// and likewise top and bottom; two edges at a corner, none elsewhere.
Qt::Edges BorderEdges(const QPointF& device_pos, const QSizeF& device_size, int border = kBorderWidth);

// The scale factor saved at start-up for the screen the window lies on (the
// first screen whose geometry holds the window's position), 0 when the
// window lies on no screen or no factor is saved for its screen.
double SavedScaleFactor(const QWidget* window);

// The border edges under a point of the window (logical coordinates): none
// while the window is maximised or no factor is saved for its screen.
Qt::Edges HitTest(const QWidget* window, const QPointF& local_pos);

// Hand the move or resize to the window system, which then follows the
// pointer until the button is released. False where the window system cannot.
bool StartSystemMove(QWidget* window);
bool StartSystemResize(QWidget* window, Qt::Edges edges);

}  // namespace frameless_window

// Watches a frameless window's mouse events ahead of its widgets: over the
// border band it shows the resize cursor, and a left press there resizes the
// window through the window system, or by itself where the window system
// cannot. Lives as a child of the window.
class FramelessWindowHelper : public QObject {
    Q_OBJECT

public:
    explicit FramelessWindowHelper(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Attach();
    bool OnMouseEvent(QMouseEvent* event);
    void UpdateCursor(Qt::Edges edges, const QPointF& local_pos);
    void ResizeTo(const QPointF& global_pos);

    QWidget* window_ = nullptr;
    QWindow* attached_ = nullptr;
    bool cursor_overridden_ = false;
    // A resize the helper carries out itself: the edges, where the press was
    // and the geometry at that moment.
    Qt::Edges resize_edges_;
    QPointF resize_origin_;
    QRect resize_start_geometry_;
};
