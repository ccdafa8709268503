/*
 * Computes an MD5 as lowercase hex, reading in pieces of 64 KiB so that memory use does not grow
 * with the file. An empty string means failure.
 */
#include "FileChecksum.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

// Large enough that the reads cost nothing beside the digest.
constexpr qint64 kPiece = 1 << 16;

}  // namespace

QString Md5HexOfDevice(QIODevice& device)
{
    if (!device.isReadable())
        return QString();
    QCryptographicHash md5(QCryptographicHash::Md5);
    QByteArray piece(int(kPiece), Qt::Uninitialized);
    for (;;) {
        const qint64 read = device.read(piece.data(), kPiece);
        if (read < 0)
            return QString();
        if (read == 0)
            break;
        md5.addData(piece.constData(), int(read));
    }
    // A read of zero bytes can also mean that no data is ready yet; only a device at its end gives
    // a digest.
    if (!device.atEnd())
        return QString();
    return QString::fromLatin1(md5.result().toHex());
}

QString Md5HexOfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return Md5HexOfDevice(file);
}
