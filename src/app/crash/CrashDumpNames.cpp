#include "CrashDumpNames.h"

#include <QFile>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace {

struct FreeDeleter {
    void operator()(char* text) const { std::free(text); }
};

QByteArray Demangled(const QByteArray& mangled)
{
    int status = 0;
    const std::unique_ptr<char, FreeDeleter> name(
        abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status));
    return status == 0 && name ? QByteArray(name.get()) : mangled;
}

// "module(mangled+0x1f) [0x...]"
QByteArray DemangledFrame(const QByteArray& line)
{
    const int open = line.indexOf('(');
    const int plus = open >= 0 ? line.indexOf('+', open) : -1;
    if (plus <= open + 1)
        return line;
    return line.left(open + 1) + Demangled(line.mid(open + 1, plus - open - 1)) + line.mid(plus);
}

}  // namespace

bool AppendDemangledNames(const QString& file_name, const CrashReport& report)
{
    QFile dump(file_name);
    if (!dump.open(QIODevice::ReadWrite))
        return false;
    const QByteArray written = dump.readAll();
    const QByteArray heading = "\nbacktrace:\n";
    const int frames_at = written.indexOf(heading);
    if (frames_at < 0)
        return false;

    QByteArray names = "names demangled:\n";
    if (report.exception_type[0]) {
        names += "exception: " + Demangled(report.exception_type);
        if (report.exception_text[0])
            names += ": " + QByteArray(report.exception_text);
        names += '\n';
    }
    int index = 0;
    for (const QByteArray& frame : written.mid(frames_at + heading.size()).split('\n')) {
        if (!frame.isEmpty())
            names += '#' + QByteArray::number(index++) + ' ' + DemangledFrame(frame) + '\n';
    }
    return dump.seek(dump.size()) && dump.write(names) == names.size();
}
