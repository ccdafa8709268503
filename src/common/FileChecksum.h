#pragma once

#include <QString>

class QIODevice;

// The lowercase hexadecimal MD5 digest of what a device holds from its
// position to its end, read a piece at a time, so that a large file never
// sits in memory whole; empty when it cannot be read to its end.
QString Md5HexOfDevice(QIODevice& device);

// The same of a file's bytes; empty when it cannot be opened or read.
QString Md5HexOfFile(const QString& path);
