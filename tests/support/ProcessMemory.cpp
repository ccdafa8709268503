#include "ProcessMemory.h"

#include <QFile>

#include <malloc.h>

namespace {

double KilobytesField(const QByteArray& line, const char* name)
{
    return line.mid(int(qstrlen(name))).trimmed().split(' ').value(0).toDouble() / 1024.0;
}

}  // namespace

MemoryFigures ReadMemoryFigures()
{
    MemoryFigures figures;
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (rollup.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : rollup.readAll().split('\n')) {
            if (line.startsWith("Rss:"))
                figures.rss_mb = KilobytesField(line, "Rss:");
            else if (line.startsWith("Pss:"))
                figures.pss_mb = KilobytesField(line, "Pss:");
            else if (line.startsWith("Anonymous:"))
                figures.anonymous_mb = KilobytesField(line, "Anonymous:");
        }
    }
    const struct mallinfo2 info = mallinfo2();
    figures.heap_in_use_mb = double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
    figures.heap_free_mb = double(info.fordblks) / (1024.0 * 1024.0);
    return figures;
}

QString FormatMemoryFigures(const MemoryFigures& figures)
{
    return QString::asprintf("rss %6.1f  anon %5.1f  pss %5.1f  heap used %5.1f free %5.1f MB",
                             figures.rss_mb, figures.anonymous_mb, figures.pss_mb, figures.heap_in_use_mb,
                             figures.heap_free_mb);
}
