#include "ProcessFigures.h"

#include <QFile>
#include <QSet>
#include <QString>

ProcessFigures ReadProcessFigures(qint64 pid)
{
    ProcessFigures figures;
    const QString folder = QStringLiteral("/proc/%1/").arg(pid);
    QFile status(folder + QStringLiteral("status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                figures.rss_mb = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    QFile maps(folder + QStringLiteral("maps"));
    if (maps.open(QIODevice::ReadOnly)) {
        QSet<QByteArray> libraries;
        for (const QByteArray& line : maps.readAll().split('\n')) {
            const int slash = line.indexOf('/');
            if (slash >= 0 && line.contains(".so"))
                libraries.insert(line.mid(slash));
        }
        figures.shared_libraries = libraries.size();
        for (const QByteArray& library : qAsConst(libraries))
            figures.maps_libmpv = figures.maps_libmpv || library.contains("/libmpv.so");
    }
    return figures;
}
