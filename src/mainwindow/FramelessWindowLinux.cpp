/*
 * Gives a window without a system frame resizable borders on Linux. The helper filters the events
 * of the native window, so it sees each mouse event before the widgets do and tests its position
 * against a thin band along the edges. Hovering over the band changes the cursor; a left press
 * there hands the resize to the window system or, when that is refused, starts one that the helper
 * carries out itself from the following moves. The test depends on a scale factor stored in the
 * settings for the window's screen, and without one no edge is ever reported.
 */
#include "mainwindow/FramelessWindow.h"

#include "common/constants/AppConstants.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <QWindow>

namespace frameless_window {

// The two axes are tested apart, so a corner yields two edges. The comparisons are strict: with a
// border of 8 and a width of 1000, x = 5 gives the left edge and x = 995 the right one, while 0,
// 8, 992 and 1000 give neither.
Qt::Edges BorderEdges(const QPointF& device_pos, const QSizeF& device_size, int border)
{
    const qreal x = device_pos.x();
    const qreal y = device_pos.y();
    const qreal w = device_size.width();
    const qreal h = device_size.height();
    Qt::Edges edges;
    if (x > 0 && x < border) {
        edges |= Qt::LeftEdge;
    } else if (x > w - border && x < w) {
        edges |= Qt::RightEdge;
    }
    if (y > 0 && y < border) {
        edges |= Qt::TopEdge;
    } else if (y > h - border && y < h) {
        edges |= Qt::BottomEdge;
    }
    return edges;
}

// The screen is the first one that contains the window's top-left corner, and its index completes
// the settings key. The result is 0 when no screen contains the corner, or when the value is
// missing, not a number or not positive; HitTest() then reports no edges.
double SavedScaleFactor(const QWidget* window)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    int index = 0;
    while (index < screens.size() && !screens.at(index)->geometry().contains(window->pos())) {
        ++index;
    }
    if (index == screens.size()) {
        return 0;
    }
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName,
                       kScaleFactorSettingsName);
    settings.beginGroup(kScaleFactorGroup);
    bool ok = false;
    const double factor = settings.value(kScaleFactorKeyPrefix + QString::number(index)).toDouble(&ok);
    return ok && factor > 0 ? factor : 0;
}

// Position and size are both multiplied by the factor, so the border is counted in scaled pixels:
// at a factor of 2, a border of 8 covers 4 units of the widget's own coordinates. A maximised
// window has no edges to pull.
Qt::Edges HitTest(const QWidget* window, const QPointF& local_pos)
{
    if (window->isMaximized()) {
        return Qt::Edges();
    }
    const double factor = SavedScaleFactor(window);
    if (factor == 0) {
        return Qt::Edges();
    }
    return BorderEdges(local_pos * factor, QSizeF(window->size()) * factor);
}

// False means either that the widget has no native window yet or that the platform refused; the
// caller then has to move the window itself.
bool StartSystemMove(QWidget* window)
{
    QWindow* handle = window->windowHandle();
    return handle && handle->startSystemMove();
}

bool StartSystemResize(QWidget* window, Qt::Edges edges)
{
    QWindow* handle = window->windowHandle();
    return handle && handle->startSystemResize(edges);
}

}  // namespace frameless_window

namespace {

// Needs at least one edge. The corners are compared exactly, and whatever is neither a corner nor
// a left or right edge falls through to the vertical cursor, an empty set included.
Qt::CursorShape ResizeCursor(Qt::Edges edges)
{
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge)) {
        return Qt::SizeFDiagCursor;
    }
    if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge)) {
        return Qt::SizeBDiagCursor;
    }
    return (edges & (Qt::LeftEdge | Qt::RightEdge)) ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

}  // namespace

FramelessWindowHelper::FramelessWindowHelper(QWidget* window) : QObject(window), window_(window)
{
    // The native window exists only once the widget is shown.
    window_->installEventFilter(this);
    // Takes effect only if the native window exists already; otherwise eventFilter() tries again
    // on Show or WinIdChange.
    Attach();
}

// May be called repeatedly: a handle that is already attached is skipped. After the native window
// is replaced, the new handle takes over, and eventFilter() ignores events from any handle other
// than attached_.
void FramelessWindowHelper::Attach()
{
    QWindow* handle = window_->windowHandle();
    if (!handle || handle == attached_) {
        return;
    }
    attached_ = handle;
    handle->installEventFilter(this);
}

bool FramelessWindowHelper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange) {
            Attach();
        }
        return false;
    }
    if (watched != attached_) {
        return false;
    }
    switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return OnMouseEvent(static_cast<QMouseEvent*>(event));
        default:
            return false;
    }
}

// Returning true swallows the event, so the widgets below never receive it; false lets it travel
// on.
bool FramelessWindowHelper::OnMouseEvent(QMouseEvent* event)
{
    if (resize_edges_) {
        // A resize of our own runs until the button is released.
        if (event->type() == QEvent::MouseMove) {
            ResizeTo(event->screenPos());
        } else if (event->type() == QEvent::MouseButtonRelease) {
            resize_edges_ = Qt::Edges();
        }
        return true;
    }
    const Qt::Edges edges = frameless_window::HitTest(window_, event->localPos());
    // A move without a button only adjusts the cursor and still reaches the widgets. For a move
    // with a button held, button() is NoButton by Qt's definition, so the next check lets it pass
    // as well.
    if (event->type() == QEvent::MouseMove && event->buttons() == Qt::NoButton) {
        UpdateCursor(edges, event->localPos());
        return false;
    }
    if (!edges || event->button() != Qt::LeftButton) {
        return false;
    }
    // Only a press starts a resize, yet a double-click on the band is swallowed too, so it does
    // not maximise the window through the top bar beneath.
    if (event->type() == QEvent::MouseButtonPress && !frameless_window::StartSystemResize(window_, edges)) {
        resize_edges_ = edges;
        // ResizeTo() measures from this point and geometry for the whole drag.
        resize_origin_ = event->screenPos();
        resize_start_geometry_ = window_->geometry();
    }
    // Presses on the band belong to the frame, not to the widget beneath.
    return true;
}

void FramelessWindowHelper::UpdateCursor(Qt::Edges edges, const QPointF& local_pos)
{
    if (edges) {
        attached_->setCursor(ResizeCursor(edges));
        cursor_overridden_ = true;
        return;
    }
    // Without this flag each move inside the window would set the cursor again.
    if (!cursor_overridden_) {
        return;
    }
    // Back to the cursor of the widget under the pointer.
    cursor_overridden_ = false;
    const QWidget* under = window_->childAt(local_pos.toPoint());
    attached_->setCursor(under ? under->cursor() : window_->cursor());
}

// Works from the geometry at the press, not the current one, so rounding and clamping do not add
// up over many moves. QRect's right() is left() + width() - 1, which explains the ones below. With
// left 100, right 1494 and a minimum width of 1295, the left edge stops at 1494 + 1 - 1295 = 200,
// which leaves exactly 1295.
void FramelessWindowHelper::ResizeTo(const QPointF& global_pos)
{
    const QPoint delta = (global_pos - resize_origin_).toPoint();
    const QSize minimum = window_->minimumSize();
    QRect geometry = resize_start_geometry_;
    if (resize_edges_ & Qt::LeftEdge) {
        geometry.setLeft(qMin(geometry.left() + delta.x(), geometry.right() + 1 - minimum.width()));
    }
    if (resize_edges_ & Qt::RightEdge) {
        geometry.setRight(qMax(geometry.right() + delta.x(), geometry.left() - 1 + minimum.width()));
    }
    if (resize_edges_ & Qt::TopEdge) {
        geometry.setTop(qMin(geometry.top() + delta.y(), geometry.bottom() + 1 - minimum.height()));
    }
    if (resize_edges_ & Qt::BottomEdge) {
        geometry.setBottom(qMax(geometry.bottom() + delta.y(), geometry.top() - 1 + minimum.height()));
    }
    window_->setGeometry(geometry);
}
