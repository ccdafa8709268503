#include "FullScreenOverlay.h"

#include <QLabel>

namespace {

// The design canvas.
constexpr qint64 kCanvasWidth = 1650;
constexpr qint64 kCanvasHeight = 930;

// A length of the canvas scaled to the form, cut towards zero.
int ScaleX(int width, qint64 canvas_length)
{
    return int(width * canvas_length / kCanvasWidth);
}

int ScaleY(int height, qint64 canvas_length)
{
    return int(height * canvas_length / kCanvasHeight);
}

// A tip: its text takes two thirds of its height, its corners are half round.
OverlayPlacement Tip(const QSize& form, qint64 x, qint64 y, qint64 width, qint64 height)
{
    OverlayPlacement tip;
    const int h = ScaleY(form.height(), height);
    tip.rect = QRect(ScaleX(form.width(), x), ScaleY(form.height(), y), ScaleX(form.width(), width), h);
    tip.font_size = (2 * h) / 3;
    tip.radius = h / 2;
    return tip;
}

}  // namespace

OverlayPlacement ExitTipPlacement(const QSize& form)
{
    return Tip(form, 445, 410, 815, 110);
}

OverlayPlacement EndTipPlacement(const QSize& form)
{
    return Tip(form, 317, 845, 412, 55);
}

OverlayPlacement BulletSwitchPlacement(const QSize& form)
{
    return {QRect(form.width() - 162, form.height() - 90, 80, 30), 20, 15};
}

OverlayPlacement OnlineCountPlacement(const QSize& form, int user_count)
{
    const int digits = DecimalDigits(user_count + 1);
    return {QRect(form.width() - 150 - 12 * digits, form.height() - 50, 120 + 12 * digits, 30), 20, 15};
}

int DecimalDigits(int value)
{
    int digits = 0;
    for (; value > 0; value /= 10)
        ++digits;
    return digits;
}

QString OverlayLabelStyle(int radius, int font_size)
{
    // rgba: Qt 5.15 drops a colour written rgb() with four values.
    return QStringLiteral("background-color:rgba(0,0,0,75);border-radius: %1px;font-size:%2px;color:#FFFFFF;")
        .arg(radius)
        .arg(font_size);
}

void AttachOverlay(QLabel* box, QLabel* label, QWidget* form)
{
    box->setParent(form);
    box->setWindowFlags(Qt::FramelessWindowHint);
    box->setAttribute(Qt::WA_TranslucentBackground);
    box->setFocusPolicy(Qt::NoFocus);
    // Only the rounded label shows, not the sheet of the form beneath.
    box->setStyleSheet(QStringLiteral("background: transparent;"));
    if (label)
        label->setParent(box);
}

void PlaceOverlay(QLabel* box, QLabel* label, const OverlayPlacement& placement)
{
    box->setGeometry(placement.rect);
    label->move(0, 0);
    label->resize(placement.rect.size());
    label->setStyleSheet(OverlayLabelStyle(placement.radius, placement.font_size));
}
