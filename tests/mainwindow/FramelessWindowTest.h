#pragma once

#include <QObject>

// The frameless window's border band and its resizing.
class FramelessWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void BorderBand_data();
    void BorderBand();
    void NoBorderWithoutFactorOrWhenMaximized();
    void BorderPressResizes_data();
    void BorderPressResizes();
};
