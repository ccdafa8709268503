#include "BulletManager.h"

#include <QApplication>
#include <QBitmap>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPropertyAnimation>
#include <QScreen>

namespace {

QFont BulletFont(int point_size)
{
    QFont font;
    // The face of the bullets where it exists, a Simplified Chinese one elsewhere.
    font.setFamilies({QStringLiteral("SimHei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("WenQuanYi Micro Hei")});
    font.setPointSize(point_size > 0 ? point_size : 28);
    font.setWeight(100);
    font.setItalic(false);
    return font;
}

// The letters and a thin rim around them, in the label's own pixels.
QBitmap LettersMask(const QString& text, const QFont& font, const QSize& size)
{
    QImage letters(size, QImage::Format_ARGB32_Premultiplied);
    letters.fill(Qt::transparent);
    QPainterPath path;
    path.addText(0, QFontMetrics(font).ascent(), font, text);
    QPainter painter(&letters);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::black);
    painter.drawPath(path);
    painter.end();
    return QBitmap::fromImage(letters.createAlphaMask());
}

QRect AvailableArea(QWidget* screen_widget)
{
    QScreen* screen = screen_widget ? screen_widget->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

}  // namespace

BulletManager* BulletManager::instance()
{
    static BulletManager manager;
    return &manager;
}

BulletManager::BulletManager()
    : rows_(QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry().height()
                                             : 0)
{
}

void BulletManager::ShowBullet(const VLBullet& bullet, QWidget* screen_widget)
{
    const QString text = bullet.nickname + QStringLiteral("：") + bullet.content;
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    QPalette palette;
    palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(bullet.color, Qt::SolidPattern));
    label->setPalette(palette);
    const QFont font = BulletFont(bullet.font_size);
    label->setFont(font);
    const QFontMetrics metrics(font);
    label->setFixedSize(metrics.horizontalAdvance(text), metrics.height());
    label->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAttribute(Qt::WA_ShowWithoutActivating);
    label->setFocusPolicy(Qt::NoFocus);
    label->setObjectName(QStringLiteral("flying_bullet_label_"));
    // Only the letters make the window: without a compositor a translucent
    // window would show a black box around them, with it their rim. Qt
    // scales a window's mask by whole factors only, so a fractional scale
    // (where desktops composite anyway) keeps the whole label.
    const qreal ratio = label->devicePixelRatioF();
    if (qFuzzyCompare(ratio, qRound(ratio) * 1.0))
        label->setMask(LettersMask(text, font, label->size()));

    auto* animation = new QPropertyAnimation(label, QByteArrayLiteral("pos"), label);
    const QRect area = AvailableArea(screen_widget);
    const int row = rows_.Take();
    // Rows count from the top of the screen, not of its available area.
    const int top = BulletRows::RowTop(row);
    animation->setStartValue(QPoint(area.left() + area.width() - label->width(), top));
    animation->setEndValue(QPoint(area.left(), top));
    animation->setDuration(kFlightMs);
    animation->setEasingCurve(QEasingCurve::Linear);
    // The animation is the label's child and goes with it. The row is free
    // again when the label goes, whether it landed or its screen went first.
    connect(animation, &QPropertyAnimation::finished, label, &QObject::deleteLater);
    connect(label, &QObject::destroyed, this, [this, row]() { rows_.Release(row); });
    // A top-level label has no parent to take it: bullets still in flight go
    // with the screen they fly over, not left behind at exit.
    if (screen_widget)
        connect(screen_widget, &QObject::destroyed, label, [label]() { delete label; });
    label->move(animation->startValue().toPoint());
    label->show();
    animation->start(QAbstractAnimation::KeepWhenStopped);
}
