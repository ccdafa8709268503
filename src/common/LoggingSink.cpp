/*
 * Hooks a file sink into Qt's message handling. Sinks form a stack through previous_sink_ with
 * current_sink on top; Handle writes each message to the top one's file, then passes it to the
 * handler from before the sinks or prints it on standard error. Stacked sinks have to be destroyed
 * in reverse order of creation, as each destructor puts its own predecessor back on top.
 */
#include "common/LoggingSink.h"

#include "common/LoggingFile.h"
#include "common/LoggingFolder.h"
#include "common/constants/AppSettings.h"

#include <QDir>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <mutex>
#include <shared_mutex>

namespace {

constexpr qint64 kFileBoundKb = 4096;
constexpr int kFilesKept = 3;

// Lines come from every thread; a sink goes only once none is in its hands.
std::shared_mutex sink_mutex;
LogFileSink* current_sink = nullptr;

// Qt's own handler, which qInstallMessageHandler hands back in place of
// none: lines that would go to it go to standard error from here.
QtMessageHandler QtDefaultHandler()
{
    // Installing null returns the handler in place and restores Qt's own; putting the first one
    // back then returns Qt's own.
    const QtMessageHandler current = qInstallMessageHandler(nullptr);
    const QtMessageHandler qt_default = qInstallMessageHandler(current);
    return qt_default;
}

bool StandardErrorIsRegularFile()
{
    struct stat status {};
    return ::fstat(STDERR_FILENO, &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

void LogFileSink::InstallForApplication()
{
    const qint64 bound_kb = PositiveSetting(QStringLiteral("log/file_bound_kb"), kFileBoundKb);
    const qint64 kept = PositiveSetting(QStringLiteral("log/files_kept"), kFilesKept);
    // A bound that would overflow when multiplied by 1024 gives the default of 4096 KB, and a
    // count above INT_MAX gives 3.
    static LogFileSink sink(LogFolder(), bound_kb > LLONG_MAX / 1024 ? kFileBoundKb * 1024 : bound_kb * 1024,
                            kept > INT_MAX ? kFilesKept : static_cast<int>(kept));
}

LogFileSink::LogFileSink(const QString& folder, qint64 bound_bytes, int files_kept)
    : file_(
          std::make_unique<RotatingLogFile>(folder + QStringLiteral("/client.log"), bound_bytes, files_kept)),
      to_standard_error_(!StandardErrorIsRegularFile())
{
    QDir().mkpath(folder);
    if (!to_standard_error_)
        std::fprintf(stderr, "The log is written to %s\n", qUtf8Printable(QDir::toNativeSeparators(Path())));
    const std::unique_lock<std::shared_mutex> lock(sink_mutex);
    previous_sink_ = current_sink;
    static const QtMessageHandler qt_default = QtDefaultHandler();
    const QtMessageHandler before = qInstallMessageHandler(&LogFileSink::Handle);
    // Over another sink, the lines go on where that one's went.
    previous_ = before == &LogFileSink::Handle && previous_sink_ ? previous_sink_->previous_ : before;
    // Null stands for Qt's own handler: Handle then prints the line itself and can leave standard
    // error out when that is a regular file.
    if (previous_ == qt_default)
        previous_ = nullptr;
    current_sink = this;
}

LogFileSink::~LogFileSink()
{
    // Waits for running Handle calls to end. file_ is destroyed after this body, when current_sink
    // no longer leads here.
    const std::unique_lock<std::shared_mutex> lock(sink_mutex);
    current_sink = previous_sink_;
    if (!previous_sink_)
        qInstallMessageHandler(previous_);  // none: Qt's own again
}

QString LogFileSink::Path() const
{
    return file_->Path();
}

void LogFileSink::Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const std::shared_lock<std::shared_mutex> lock(sink_mutex);
    LogFileSink* sink = current_sink;
    // A thread may enter Handle just before the last sink goes and find none here; its line is
    // dropped.
    if (!sink)
        return;
    const QByteArray line = qFormatLogMessage(type, context, message).toUtf8();
    sink->file_->Write(line);
    if (sink->previous_)
        sink->previous_(type, context, message);
    else if (sink->to_standard_error_)
        std::fprintf(stderr, "%s\n", line.constData());
}
