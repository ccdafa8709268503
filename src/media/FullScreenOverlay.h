#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QLabel;
class QWidget;

// The boxes that lie over a full-screen form (tips, the bullet switch, the
// audience count): transparent frameless boxes holding a rounded label,
// placed at fixed fractions of a 1650 x 930 design canvas. Plain functions
// of the form's size, so each placement can be checked on its own.

struct OverlayPlacement {
    QRect rect;
    int font_size = 0;
    int radius = 0;
};

// "ESC退出全屏" in the middle of the form: on 1650 x 930 at (445, 410),
// 815 x 110, font 73 px, radius 55 px.
OverlayPlacement ExitTipPlacement(const QSize& form);
// "报告结束请关闭直播" near the bottom: on 1650 x 930 at (317, 845), 412 x 55.
OverlayPlacement EndTipPlacement(const QSize& form);
// The bullet switch in the bottom right corner, 80 x 30.
OverlayPlacement BulletSwitchPlacement(const QSize& form);
// The audience count below the switch, wide enough for the digits of
// user_count + 1: 8 gives 132 px, 9 gives 144 px, 99 gives 156 px.
OverlayPlacement OnlineCountPlacement(const QSize& form, int user_count);

// The number of decimal digits of a positive value; 0 for anything else.
int DecimalDigits(int value);

// "background-color:rgba(0,0,0,75);border-radius: <R>px;font-size:<F>px;color:#FFFFFF;"
QString OverlayLabelStyle(int radius, int font_size);

// Makes the box a transparent, frameless child of the form that takes no
// focus, with its rounded label (when given) inside it.
void AttachOverlay(QLabel* box, QLabel* label, QWidget* form);
// Gives the box its place and the label the whole box and its looks.
void PlaceOverlay(QLabel* box, QLabel* label, const OverlayPlacement& placement);
