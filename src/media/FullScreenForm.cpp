#include "FullScreenForm.h"

#include "widgets/StyledBackground.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

FullScreenForm::FullScreenForm(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
}

void FullScreenForm::ShowFullScreenOn(int screen_index)
{
    QScreen* screen = QGuiApplication::screens().value(screen_index, QGuiApplication::primaryScreen());
    // A window is placed on a screen of another desktop only through its
    // handle; the geometry alone would put it on the first desktop.
    winId();
    if (QWindow* window = windowHandle())
        window->setScreen(screen);
    setGeometry(screen->geometry());
    showFullScreen();
}

void FullScreenForm::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}

void FullScreenForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOutOverlays();
}

int ScreenIndexOf(const QWidget* widget)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    const int index = widget ? screens.indexOf(widget->screen()) : -1;
    return index >= 0 ? index : screens.indexOf(QGuiApplication::primaryScreen());
}
