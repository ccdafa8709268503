// Reading member sheets from outside: the time the .xlsx reader takes and the
// memory it holds at its peak, for sheets whose worksheet element carries
// N attributes (N = 20 000, 40 000, 80 000, 200 000), the largest of them in
// EBCDIC, deep namespace declarations, and a sound sheet of 200 000 members:
//   bench_xlsx [case...]                 (default: every case)
// Each read runs in a process of its own (this program with --read FILE),
// so that each peak is its own. BENCH_XLSX_READER names another build of
// this program to read with (the "before" figures: a build of an earlier
// tree). A read is given 900 s.

#include "ProcessMemory.h"
#include "xlsx/Document.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kReadBoundMs = 900 * 1000;

const char* const kCases[] = {"attributes_20000", "attributes_40000", "attributes_80000", "attributes_200000",
                              "ebcdic_200000",    "namespaces",       "rows_200000"};

double PeakMb()
{
    return ProcField(ReadProcFile(0, QStringLiteral("status")), "VmHWM:") / 1024.0;
}

QString LoadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly)
               ? QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2)
               : QString();
}

// The child: reads one sheet and prints "ms peak_mb base_mb verdict".
int Read(const QString& path)
{
    const double base = PeakMb();
    QElapsedTimer timer;
    timer.start();
    const QXlsx::Document document(path);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    const QString verdict = document.errorString().isEmpty()
                                ? QStringLiteral("read, A2 %1")
                                      .arg(document.cellAt(2, 1) ? document.cellAt(2, 1)->value().toString()
                                                                 : QStringLiteral("missing"))
                                : document.errorString().section(QStringLiteral(": "), -1);
    std::printf("%.1f %.1f %.1f %s\n", ms, PeakMb(), base, qUtf8Printable(verdict));
    return 0;
}

bool MakeSheets(const QString& folder)
{
    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(VL_BENCH_SOURCE_DIR "/bench/xlsx/make_bench_sheets.py"), folder});
    return python.waitForFinished(300000) && python.exitStatus() == QProcess::NormalExit &&
           python.exitCode() == 0;
}

void Measure(const QString& reader, const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name + QStringLiteral(".xlsx"));
    const QString load = LoadAverage();
    QProcess child;
    child.start(reader, {QStringLiteral("--read"), path});
    if (!child.waitForFinished(kReadBoundMs)) {
        child.kill();
        child.waitForFinished();
        std::printf("%-18s  over %d s  (load %s)\n", qPrintable(name), kReadBoundMs / 1000, qPrintable(load));
        return;
    }
    const QStringList figures =
        QString::fromUtf8(child.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
    std::printf("%-18s %10s ms  peak %6s MB (%s at start)  load %s  %s\n", qPrintable(name),
                qPrintable(figures.value(0)), qPrintable(figures.value(1)), qPrintable(figures.value(2)),
                qPrintable(load), qPrintable(figures.mid(3).join(QLatin1Char(' '))));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.value(0) == QLatin1String("--read"))
        return Read(arguments.value(1));

    QTemporaryDir folder;
    if (!folder.isValid() || !MakeSheets(folder.path())) {
        std::fprintf(stderr, "could not make the sheets\n");
        return 1;
    }
    const QString reader = qEnvironmentVariableIsSet("BENCH_XLSX_READER")
                               ? qEnvironmentVariable("BENCH_XLSX_READER")
                               : app.applicationFilePath();
    std::printf("reader %s\n", qPrintable(reader));
    QStringList names = arguments;
    if (names.isEmpty()) {
        for (const char* name : kCases)
            names.append(QString::fromLatin1(name));
    }
    for (const QString& name : qAsConst(names))
        Measure(reader, folder.path(), name);
    return 0;
}
