/*
 * Fills an uninitialised array from Qt's global random generator, one byte a draw.
 */
#include "RandomBytes.h"

#include <QRandomGenerator>

QByteArray RandomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(QRandomGenerator::global()->bounded(256));
    return bytes;
}
