/*
 * Keeps the first three space-separated fields of the first line of /proc/loadavg; a line with
 * fewer gives an empty string.
 */
#include "LoadAverage.h"

#include <QFile>
#include <QStringList>

namespace bench {

QString LoadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QStringList fields = QString::fromLatin1(file.readLine()).split(QLatin1Char(' '));
    return fields.size() < 3 ? QString() : fields.mid(0, 3).join(QLatin1Char(' '));
}

}  // namespace bench
