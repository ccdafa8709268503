/*
 * Maps a Qt key code to a page turn through one stateless switch, giving None for unlisted keys.
 */
#include "media/PageTurnKeys.h"

#include <Qt>

PageTurn PageTurnOfKey(int key)
{
    switch (key) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        // Qt reports the keypad's Enter as a key apart from Return.
        case Qt::Key_Enter:
        case Qt::Key_Right:
        case Qt::Key_Down:
        case Qt::Key_PageDown:
            return PageTurn::Next;
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_PageUp:
            return PageTurn::Previous;
        default:
            return PageTurn::None;
    }
}
