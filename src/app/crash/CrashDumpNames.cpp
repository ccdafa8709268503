#include "CrashDumpNames.h"

#include "ElfFunctionSymbols.h"

#include <QFile>
#include <QRegularExpression>

#include <cxxabi.h>

#include <cstdlib>
#include <map>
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

QByteArray Hex(quint64 value)
{
    return "0x" + QByteArray::number(value, 16);
}

// The files of the frames, each read once.
class FrameNamer {
public:
    // `program` is the crashed executable as it named itself: this reporter
    // is the same file (even if it was replaced on disk since), which is read
    // through /proc/self/exe.
    explicit FrameNamer(const QByteArray& program) : program_(program) {}

    // "#3 0x7f0012345678 /usr/lib/libfoo.so.1 +0x12345" as the crashed
    // process wrote it becomes "#3 function(int)+0x1c in /usr/lib/libfoo.so.1";
    // a frame that cannot be named stays as it is.
    QByteArray Named(const QByteArray& frame)
    {
        static const QRegularExpression form(QStringLiteral("^(#\\d+) 0x[0-9a-f]+ (.+) \\+0x([0-9a-f]+)$"));
        const QRegularExpressionMatch match = form.match(QString::fromUtf8(frame));
        if (!match.hasMatch())
            return frame;
        const QByteArray path = match.captured(2).toUtf8();
        bool ok = false;
        const quint64 offset = match.captured(3).toULongLong(&ok, 16);
        quint64 distance = 0;
        const QByteArray name = ok ? SymbolsOf(path).NameAt(offset, &distance) : QByteArray();
        if (name.isEmpty())
            return frame;
        return match.captured(1).toUtf8() + ' ' + Demangled(name) + '+' + Hex(distance) + " in " + path;
    }

private:
    const ElfFunctionSymbols& SymbolsOf(const QByteArray& path)
    {
        auto known = symbols_.find(path);
        if (known == symbols_.end()) {
            const QString file =
                path == program_ ? QStringLiteral("/proc/self/exe") : QFile::decodeName(path);
            known = symbols_.emplace(path, ElfFunctionSymbols::Read(file)).first;
        }
        return known->second;
    }

    QByteArray program_;
    std::map<QByteArray, ElfFunctionSymbols> symbols_;
};

// The path of the "program: <path> (pid <n>)" line.
QByteArray ProgramOf(const QByteArray& dump)
{
    const QByteArray heading = "program: ";
    const int begin = dump.indexOf(heading);
    const int end = begin >= 0 ? dump.indexOf(" (pid ", begin) : -1;
    return end > begin ? dump.mid(begin + heading.size(), end - begin - heading.size()) : QByteArray();
}

}  // namespace

bool AppendFrameNames(const QString& file_name, const CrashReport& report)
{
    QFile dump(file_name);
    if (!dump.open(QIODevice::ReadWrite))
        return false;
    const QByteArray written = dump.readAll();
    const QByteArray heading = "\nbacktrace:\n";
    const int frames_at = written.indexOf(heading);
    if (frames_at < 0)
        return false;

    QByteArray names = "names:\n";
    if (report.exception_type[0]) {
        names += "exception: " + Demangled(report.exception_type);
        if (report.exception_text[0])
            names += ": " + QByteArray(report.exception_text);
        names += '\n';
    }
    FrameNamer namer(ProgramOf(written.left(frames_at)));
    for (const QByteArray& frame : written.mid(frames_at + heading.size()).split('\n')) {
        if (!frame.startsWith('#'))
            break;  // the modules follow the frames
        names += namer.Named(frame) + '\n';
    }
    return dump.seek(dump.size()) && dump.write(names) == names.size();
}
