/*
 * Measures memory from the text files under /proc and from the C library's allocator, for this
 * process or another one. ReadProcFile fetches a file and ProcField picks one number out of it;
 * the other readers are built on these two. The kernel gives sizes in kB, so they are divided by
 * 1024 to get MB. A file that cannot be read yields empty text and thus zeros, not an error.
 */
#include "ProcessMemory.h"

#include <QDir>
#include <QFile>

#include <malloc.h>

QByteArray ReadProcFile(qint64 pid, const QString& name)
{
    // A pid of 0 means the calling process.
    const QString folder = pid ? QStringLiteral("/proc/%1/").arg(pid) : QStringLiteral("/proc/self/");
    QFile file(folder + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

double ProcField(const QByteArray& text, const char* field)
{
    for (const QByteArray& line : text.split('\n')) {
        // The field is passed with its colon, so "Pss:" does not match "Pss_Dirty:". From "VmRSS:
        // 20480 kB" the rest is trimmed to "20480 kB" and its first word gives 20480. The first
        // matching line wins; without one the result is 0.
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

double PeakResidentMb()
{
    return ProcField(ReadProcFile(0, QStringLiteral("status")), "VmHWM:") / 1024.0;
}

// Call it before the work to be measured: PeakResidentMb then gives the peak since this call, not
// since the process began. False when the kernel does not take the write.
bool ResetPeakResident()
{
    // Free memory the allocator kept would be used again unseen.
    malloc_trim(0);
    // "5" resets the peak resident set size (Linux 4.0 and later).
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    return file.open(QIODevice::WriteOnly) && file.write("5") == 1;
}

MemoryFigures ReadMemoryFigures()
{
    MemoryFigures figures;
    const QByteArray rollup = ReadProcFile(0, QStringLiteral("smaps_rollup"));
    figures.rss_mb = ProcField(rollup, "Rss:") / 1024.0;
    figures.pss_mb = ProcField(rollup, "Pss:") / 1024.0;
    figures.anonymous_mb = ProcField(rollup, "Anonymous:") / 1024.0;
    const struct mallinfo2 info = mallinfo2();
    // Large blocks that malloc maps on their own are counted in hblkhd, not in uordblks, so both
    // are added. These figures are in bytes, hence the double division.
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

ProcessMemory ReadProcessMemory(qint64 pid)
{
    const QByteArray status = ReadProcFile(pid, QStringLiteral("status"));
    const QByteArray rollup = ReadProcFile(pid, QStringLiteral("smaps_rollup"));
    ProcessMemory memory;
    memory.rss_mb = ProcField(status, "VmRSS:") / 1024.0;
    memory.threads = int(ProcField(status, "Threads:"));
    memory.pss_mb = ProcField(rollup, "Pss:") / 1024.0;
    memory.anonymous_mb = ProcField(rollup, "Anonymous:") / 1024.0;
    // smaps: a header line per mapping (its path last), then "Rss:" among its fields.
    enum class Kind { Other, WebEngine, OpenGl } kind = Kind::Other;
    for (const QByteArray& line : ReadProcFile(pid, QStringLiteral("smaps")).split('\n')) {
        // A header starts with an address range such as "7f10-7f20", so it has a hyphen and does
        // not end in "kB". Field lines such as "VmFlags:" fail this test and leave kind as it is.
        if (!line.isEmpty() && !line.endsWith("kB") && line.contains('-')) {
            kind = line.contains("libQt5WebEngine") ? Kind::WebEngine
                   : line.contains("/dri/") || line.contains("libLLVM") || line.contains("libgallium")
                       ? Kind::OpenGl
                       : Kind::Other;
        } else if (kind != Kind::Other && line.startsWith("Rss:")) {
            // Added to the library group of the latest header: "Rss: 2048 kB" below a libLLVM
            // mapping adds 2 MB to opengl_mb.
            const double mb = ProcField(line, "Rss:") / 1024.0;
            (kind == Kind::WebEngine ? memory.webengine_mb : memory.opengl_mb) += mb;
        }
    }
    const QStringList tasks =
        QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Counts threads by name, so three threads sharing a name give one entry of 3. A thread that
    // ends before its comm is read counts under the empty name.
    for (const QString& task : tasks)
        ++memory.thread_names[QString::fromUtf8(
            ReadProcFile(pid, QStringLiteral("task/%1/comm").arg(task)).trimmed())];
    return memory;
}
