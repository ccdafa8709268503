#pragma once

#include <QObject>

// What the screen shows while a box is up, read off a screen of its own at
// scale 1 and 1.5: the window around the box as it was, the box's shadow and
// the toast's half-dark strip laid over that window; never a black window,
// with or without a compositing window manager (the test's X server has
// none).
class MessageBoxScreenTest : public QObject {
    Q_OBJECT

private slots:
    void AtEachScale_data();
    // Runs BoxesOnThisScreen in a process of its own.
    void AtEachScale();
    void BoxesOnThisScreen();
};
