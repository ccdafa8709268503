/*
 * Finds widgets by object name or text, sends them input events and examines how they are painted.
 * The named lookups for edits and buttons go through Child, and Click builds on Button. The
 * painting checks work on pictures rendered from the widgets themselves; the last one lays a
 * window over a two-coloured one to see whether the background comes through at its corner.
 */
#include "WidgetHelpers.h"

#include <QApplication>
#include <QDebug>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

namespace vltest {

bool Shown(const QObject* parent, const char* name)
{
    const QWidget* child = parent->findChild<QWidget*>(QLatin1String(name));
    return child && child->isVisible();
}

QLineEdit* Edit(const QObject* parent, const char* name)
{
    return Child<QLineEdit>(parent, name);
}

QPushButton* Button(const QObject* parent, const char* name)
{
    return Child<QPushButton>(parent, name);
}

QPushButton* ButtonWithText(const QObject* parent, const QString& text)
{
    for (QPushButton* button : parent->findChildren<QPushButton*>()) {
        // Compares the text as it was set, so an ampersand that marks a shortcut is part of it.
        if (button->text() == text)
            return button;
    }
    qWarning().noquote() << "no button" << text;
    return nullptr;
}

void Click(const QObject* parent, const char* name)
{
    QTest::mouseClick(Button(parent, name), Qt::LeftButton);
}

void Type(QLineEdit* edit, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(edit, c.toLatin1());
        } else {
            // insert() works at the cursor and replaces a selection, as a key press would.
            edit->insert(QString(c));
        }
    }
}

void PointAt(QWidget* widget)
{
    // QStyleOption::initFrom reads this attribute, so a widget that paints through a style option
    // gets the hover state.
    widget->setAttribute(Qt::WA_UnderMouse, true);
    const QPointF inside = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(inside.toPoint());
    QEnterEvent enter(inside, inside, global);
    QApplication::sendEvent(widget, &enter);
    QMouseEvent move(QEvent::MouseMove, inside, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    widget->update();
}

QImage PictureUnderPointer(const QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    // Hover is added by hand, so the button needs neither events nor the real pointer.
    // State_Raised asks for the look of a button that is not pressed.
    option.state |= QStyle::State_MouseOver | QStyle::State_Raised;
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QImage picture(button->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, which would remain wherever the style draws nothing.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    button->style()->drawControl(QStyle::CE_PushButton, &option, &painter, button);
    return picture;
}

int CountPixels(const QImage& picture, const QColor& colour, const QRect& area)
{
    // Keeps the loops inside the picture. Without an overlap the rectangle is empty, its bottom
    // lies above its top, and the count stays 0.
    const QRect inside = area.intersected(picture.rect());
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // QColor::rgb() reports the colour as opaque, so alpha plays no part in the
            // comparison.
            if (picture.pixelColor(x, y).rgb() == colour.rgb())
                ++count;
        }
    }
    return count;
}

}  // namespace vltest

namespace {

// Left half one colour, right half another.
class TwoToneWindow : public QWidget {
public:
    static QColor Left() { return QColor(0x3A, 0x7B, 0xD5); }
    static QColor Right() { return QColor(0xE8, 0xA3, 0x3D); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(0, 0, width() / 2, height(), Left());
        // The right half takes the rest, so an odd width leaves no gap: 101 splits into 50 and 51.
        painter.fillRect(width() / 2, 0, width() - width() / 2, height(), Right());
    }
};

}  // namespace

namespace vltest {

QString CornerMissesWhatIsBeneath(QWidget* window)
{
    TwoToneWindow beneath;
    beneath.setWindowFlags(Qt::FramelessWindowHint);
    // The margin of 20 on each side keeps the window within one colour. A window 300 wide gives
    // halves of 340 and is placed at x = 20, then at x = 360.
    const QSize room = window->size() + QSize(40, 40);
    beneath.setGeometry(0, 0, 2 * room.width(), room.height());
    beneath.show();
    if (!QTest::qWaitForWindowExposed(&beneath)) {
        return QStringLiteral("the window beneath did not show");
    }
    QStringList missed;
    for (const auto& half : {qMakePair(0, TwoToneWindow::Left()), qMakePair(1, TwoToneWindow::Right())}) {
        // Moved while shown, as a window manager places a window.
        window->move(beneath.mapToGlobal(QPoint(20 + half.first * room.width(), 20)));
        window->show();
        if (!QTest::qWaitForWindowExposed(window)) {
            return QStringLiteral("the window did not show");
        }
        // The move reaches the window as the window system reports it.
        QColor seen;
        const bool shows = QTest::qWaitFor([&] {
            // Read again on each try, since the window may repaint only after the move has reached
            // it. The comparison includes alpha, so a see-through pixel does not match.
            seen = window->grab().toImage().pixelColor(0, 0);
            return seen == half.second;
        });
        if (!shows) {
            missed << QStringLiteral("%1 over %2").arg(seen.name(QColor::HexArgb), half.second.name());
        }
    }
    window->hide();
    return missed.join(QStringLiteral(", "));
}

}  // namespace vltest
