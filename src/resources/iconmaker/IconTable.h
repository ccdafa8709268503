#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QVector>

#include <functional>

// One still picture of the bundle: its file below the bundle folder
// ("resources/..."), its pixel size and how it is drawn onto a transparent image.
struct IconSpec {
    QString file;
    QSize size;
    std::function<void(QImage&)> paint;
};

// One animation, written as GIF: frames drawn onto an opaque background.
struct AnimationSpec {
    QString file;
    QSize size;
    int frame_count = 0;
    int delay_ms = 0;
    std::function<void(QImage&, int frame)> paint;
};

QVector<IconSpec> StillIcons();
QVector<AnimationSpec> Animations();
