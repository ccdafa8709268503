/*
 * Gives opaque windows a see-through look by painting a picture of what they cover. On show and on
 * every move, BackdropWindow looks for the window beneath, grabs that window's part of the area,
 * or the screen if none is found, and keeps the picture for painting.
 */
#include "widgets/Backdrop.h"

#include "widgets/WidgetAccessHelper.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>

QPixmap GrabBeneath(const QRect& area, QWidget* beneath, QScreen* screen)
{
    if (beneath) {
        // The widget renders itself here, so whatever covers it on screen stays out of the
        // picture.
        return beneath->grab(QRect(beneath->mapFromGlobal(area.topLeft()), area.size()));
    }
    if (!screen) {
        return QPixmap();
    }
    // The grab counts from the screen's own corner: on a screen starting at x 1920, an area at x
    // 2000 gives offset 80.
    const QPoint offset = area.topLeft() - screen->geometry().topLeft();
    return screen->grabWindow(0, offset.x(), offset.y(), area.width(), area.height());
}

namespace {

// A shown window other than `self` whose frame holds the point.
QWidget* ShownWindowAt(const QWidget* self, const QPoint& point)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Popups are passed over because they close soon and would leave their picture behind.
        if (window != self && window->isVisible() && window->windowType() != Qt::Popup &&
            window->frameGeometry().contains(point)) {
            return window;
        }
    }
    return nullptr;
}

}  // namespace

QWidget* WindowBeneath(const QWidget* self, const QRect& area)
{
    const QWidget* parent = self->parentWidget();
    const WidgetAccessHelper* helper = WidgetAccessHelper::instance();
    // Once `self` shows, the window system names it as the window under its
    // middle, and it may be the active window too.
    for (QWidget* candidate : {parent ? parent->window() : nullptr, QApplication::topLevelAt(area.center()),
                               ShownWindowAt(self, area.center()), QApplication::activeWindow(),
                               helper->GetMainForm(), helper->GetLoginForm()}) {
        // The candidates stand in order of preference, and the first usable one wins; null entries
        // are expected.
        if (candidate && candidate != self && candidate->isVisible()) {
            return candidate;
        }
    }
    return nullptr;
}

BackdropWindow::BackdropWindow(QWidget* parent) : QWidget(parent) {}

void BackdropWindow::TakeBackdrop()
{
    // A child or hidden window drops its picture; the next show takes a fresh one.
    if (!isWindow() || !isVisible()) {
        backdrop_ = QPixmap();
        return;
    }
    const QRect area(pos(), size());
    backdrop_ = GrabBeneath(area, WindowBeneath(this, area), screen());
}

void BackdropWindow::showEvent(QShowEvent* event)
{
    TakeBackdrop();
    QWidget::showEvent(event);
}

void BackdropWindow::moveEvent(QMoveEvent* event)
{
    // A window manager may place the window after it was shown.
    TakeBackdrop();
    update();
    QWidget::moveEvent(event);
}

void PaintBackdrop(QWidget* window, const QPixmap& backdrop)
{
    QPainter painter(window);
    // The palette colour keeps an opaque window from showing unpainted pixels.
    if (backdrop.isNull()) {
        painter.fillRect(window->rect(), window->palette().window());
        return;
    }
    painter.drawPixmap(0, 0, backdrop);
}

void BackdropWindow::paintEvent(QPaintEvent*)
{
    if (isWindow()) {
        PaintBackdrop(this, backdrop_);
    }
}
