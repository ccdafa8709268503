#pragma once

#include <QPixmap>
#include <QWidget>

class QScreen;

// What a window at `area` (global coordinates) covers: the picture of
// `beneath` as it shows there, or, without a window, of `screen`. An opaque
// window paints it under its rounded corners and shadow, so it looks the same
// with or without a compositing window manager (without one, a translucent
// window shows black where it is see-through).
QPixmap GrabBeneath(const QRect& area, QWidget* beneath, QScreen* screen);

// The shown window that a window `self` at `area` lies over: its owner's
// window, else the window under the middle of `area`, the active window, or
// the main or login window; never `self`.
QWidget* WindowBeneath(const QWidget* self, const QRect& area);

// Paints `backdrop` over the whole of `window`, or its window colour while
// there is no picture.
void PaintBackdrop(QWidget* window, const QPixmap& backdrop);

// A frameless window whose see-through parts show what lies beneath it: it is
// opaque and paints the picture of the window beneath, taken where it shows
// (where its caller or the window manager put it). As a child widget it
// paints nothing of its own.
class BackdropWindow : public QWidget {
public:
    explicit BackdropWindow(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void TakeBackdrop();

    QPixmap backdrop_;
};
