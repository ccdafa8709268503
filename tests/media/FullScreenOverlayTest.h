#pragma once

#include <QObject>

// Where the boxes over a full-screen form go, for screens of several sizes.
class FullScreenOverlayTest : public QObject {
    Q_OBJECT
private slots:
    void Tips_data();
    void Tips();
    void Corner_data();
    void Corner();
    void LabelStyle();
};
