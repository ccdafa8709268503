#pragma once

#include <QByteArray>

// `size` bytes of every value, NUL and 0xff among them, for binary payloads.
QByteArray RandomBytes(int size);
