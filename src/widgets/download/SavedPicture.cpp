#include "widgets/download/SavedPicture.h"

#include "widgets/download/DownloadTarget.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPixmap>

QString SavePictureAsJpeg(const QPixmap& picture, const QString& path)
{
    // The folder is one the user chose: one that has gone since is not made again.
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
        return QString();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (picture.isNull() || !buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "jpg", 100))
        return QString();
    DownloadTarget target(path);
    target.Write(bytes);
    return target.Commit();
}
