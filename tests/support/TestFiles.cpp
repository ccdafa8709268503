/*
 * Provides files with repeatable content and locks on files for tests that need another holder.
 */
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

namespace vltest {

QString WriteTestFile(const QString& name, qint64 size, QByteArray* content)
{
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QStringLiteral("/files");
    QDir().mkpath(folder);
    QByteArray bytes(int(size), Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[int(i)] = char((i * 7 + i / 1000) & 0xFF);
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    if (content)
        *content = bytes;
    return path;
}

HeldLock::HeldLock(const QString& path, int command, short type)
    : fd_(::open(QFile::encodeName(path).constData(), O_RDWR))
{
    // The zeroed start and length cover the whole file, and F_OFD_SETLK demands a zero l_pid.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    held_ = fd_ >= 0 && ::fcntl(fd_, command, &lock) == 0;
}

HeldLock::~HeldLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

}  // namespace vltest
