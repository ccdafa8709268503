/*
 * Reads a live process's resident memory and mapped libraries from /proc, so call it before the
 * process is killed.
 */
#include "ProcessFigures.h"

#include "ProcessMemory.h"

#include <QSet>
#include <QString>

ProcessFigures ReadProcessFigures(qint64 pid)
{
    ProcessFigures figures;
    figures.rss_mb = ProcField(ReadProcFile(pid, QStringLiteral("status")), "VmRSS:") / 1024.0;
    QSet<QByteArray> libraries;
    for (const QByteArray& line : ReadProcFile(pid, QStringLiteral("maps")).split('\n')) {
        // One library spans several mapping lines; cutting each to its path lets the set count it
        // once.
        const int slash = line.indexOf('/');
        if (slash >= 0 && line.contains(".so"))
            libraries.insert(line.mid(slash));
    }
    figures.shared_libraries = libraries.size();
    for (const QByteArray& library : qAsConst(libraries))
        figures.maps_libmpv = figures.maps_libmpv || library.contains("/libmpv.so");
    return figures;
}
