/*
 * Finds the running executable through the link /proc/self/exe and cuts its folder from that path.
 */
#include "ExecutablePath.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>
#include <climits>

QString ExecutableFilePath()
{
    char buffer[PATH_MAX];
    // readlink adds no terminating NUL, so the returned length marks the end.
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return QString();
    return QFile::decodeName(QByteArray(buffer, int(length)));
}

QString ExecutableFolder()
{
    const QString file = ExecutableFilePath();
    return file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
}
