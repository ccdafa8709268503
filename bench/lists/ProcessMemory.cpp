/*
 * Takes a snapshot of a process from the text files in its /proc folder: totals from status and
 * smaps_rollup, the share of two library groups from smaps, and thread names from the task folder.
 * A file that cannot be opened reads as empty, so its figures stay 0.
 */
#include "ProcessMemory.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace {

// The value of a "Name:   1234 kB" line, 0 when absent.
double Field(const QByteArray& text, const char* name)
{
    // "VmRSS:   2048 kB" gives 2048, which the caller divides by 1024 to get 2 MB.
    for (const QByteArray& line : text.split('\n')) {
        if (line.startsWith(name))
            return line.mid(int(qstrlen(name))).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

ProcessMemory ReadProcessMemory(qint64 pid)
{
    const QString folder = QStringLiteral("/proc/%1/").arg(pid);
    const QByteArray status = ReadAll(folder + QStringLiteral("status"));
    const QByteArray rollup = ReadAll(folder + QStringLiteral("smaps_rollup"));
    ProcessMemory memory;
    memory.rss_mb = Field(status, "VmRSS:") / 1024.0;
    memory.threads = int(Field(status, "Threads:"));
    memory.pss_mb = Field(rollup, "Pss:") / 1024.0;
    memory.anonymous_mb = Field(rollup, "Anonymous:") / 1024.0;
    // smaps: a header line per mapping (its path last), then "Rss:" among its fields.
    enum class Kind { Other, WebEngine, OpenGl } kind = Kind::Other;
    for (const QByteArray& line : ReadAll(folder + QStringLiteral("smaps")).split('\n')) {
        // A header has a dash in its address range and no kB at its end; the kind it sets holds
        // for the field lines up to the next header.
        if (!line.isEmpty() && !line.endsWith("kB") && line.contains('-')) {
            kind = line.contains("libQt5WebEngine") ? Kind::WebEngine
                   : line.contains("/dri/") || line.contains("libLLVM") || line.contains("libgallium")
                       ? Kind::OpenGl
                       : Kind::Other;
        } else if (kind != Kind::Other && line.startsWith("Rss:")) {
            // A library has several mappings, so their resident sizes are added up.
            const double mb = line.mid(4).trimmed().split(' ').value(0).toDouble() / 1024.0;
            (kind == Kind::WebEngine ? memory.webengine_mb : memory.opengl_mb) += mb;
        }
    }
    const QStringList tasks =
        QDir(folder + QStringLiteral("task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // A thread that ends after the listing has no readable name and is counted under the empty
    // one.
    for (const QString& task : tasks)
        ++memory.thread_names[QString::fromUtf8(
            ReadAll(folder + QStringLiteral("task/%1/comm").arg(task)).trimmed())];
    return memory;
}
