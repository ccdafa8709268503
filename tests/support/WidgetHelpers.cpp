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
            edit->insert(QString(c));
        }
    }
}

void PointAt(QWidget* widget)
{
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
    option.state |= QStyle::State_MouseOver | QStyle::State_Raised;
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QImage picture(button->size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    button->style()->drawControl(QStyle::CE_PushButton, &option, &painter, button);
    return picture;
}

int CountPixels(const QImage& picture, const QColor& colour, const QRect& area)
{
    const QRect inside = area.intersected(picture.rect());
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (picture.pixelColor(x, y).rgb() == colour.rgb())
                ++count;
        }
    }
    return count;
}

}  // namespace vltest
