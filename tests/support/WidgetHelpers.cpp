#include "WidgetHelpers.h"

#include <QDebug>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace vltest {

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

}  // namespace vltest
