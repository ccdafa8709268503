#pragma once

#include <QWidget>

// The base of the full-screen forms: a frameless top-level window that
// deletes itself when closed and is shown full screen on one screen, with
// boxes laid over it at fractions of its size.
//
// On X11 a window gets its full-screen size some time after showFullScreen()
// has returned, so the overlays are laid out from the size the window has
// when it is actually resized (LayOutOverlays), not from the size it had when
// they were asked for.
class FullScreenForm : public QWidget {
    Q_OBJECT

public:
    explicit FullScreenForm(QWidget* parent);

    // Puts the form on screen `screen_index` (of QGuiApplication::screens())
    // with that screen's geometry and shows it full screen. Also right where
    // several X screens each have a desktop of their own.
    void ShowFullScreenOn(int screen_index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // Places the visible overlays for the form's current size.
    virtual void LayOutOverlays() {}
};

// The index (in QGuiApplication::screens()) of the screen that holds the
// widget's window; the primary screen's when there is no widget.
int ScreenIndexOf(const QWidget* widget);
