#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

// Finding and driving the widgets of a real form by their object names, as a
// user would.
namespace vltest {

// The child of that object name, at any depth; null, with a warning, when
// there is none.
template <typename T>
T* Child(const QObject* parent, const char* name)
{
    T* child = parent->findChild<T*>(QLatin1String(name));
    if (!child) {
        qWarning("no child %s", name);
    }
    return child;
}

// Whether the child of that object name exists and is visible: a part made
// on first use may not exist yet, so a wait for it may start before it does.
bool Shown(const QObject* parent, const char* name);

QLineEdit* Edit(const QObject* parent, const char* name);
QPushButton* Button(const QObject* parent, const char* name);
// The push button below the object that shows the text (a menu's row);
// null, with a warning, when there is none.
QPushButton* ButtonWithText(const QObject* parent, const QString& text);

// A left click on the middle of the named push button.
void Click(const QObject* parent, const char* name);

// Types the text into the field as a user would (validator and length limit
// apply); text outside ASCII, which QTest cannot type, is inserted.
void Type(QLineEdit* edit, const QString& text);

// Lays the pointer on the widget as the window system would, for a picture
// of its look under the pointer: it counts as under the mouse, and gets the
// enter and a move. Its parents are left as they are.
void PointAt(QWidget* widget);

// The button as its style draws it under the pointer, in its hover look
// (without the parent's background).
QImage PictureUnderPointer(const QPushButton* button);
// How many pixels of the picture within `area` are exactly `colour`.
int CountPixels(const QImage& picture, const QColor& colour, const QRect& area);

// Shows the frameless top-level `window` over one half and then the other of
// a window of two colours, and reads its top-left pixel (outside its rounded
// box) from the window's own picture each time. Empty when that pixel showed
// the colour beneath both times; else what it showed. Without a compositor,
// a see-through pixel would show black on the screen.
QString CornerMissesWhatIsBeneath(QWidget* window);

}  // namespace vltest
