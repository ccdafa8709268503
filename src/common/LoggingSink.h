#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

class RotatingLogFile;

// Where the client's log lines go: every line, as Qt formats it
// (QT_MESSAGE_PATTERN), to "client.log" in the log folder, a file that
// rotates at the setting "log/file_bound_kb" (4096) and keeps
// "log/files_kept" files (3, the current one included). Lines go on to
// standard error as before, unless that is a regular file: a redirect
// there, or a session's error file, would be a second copy of the log
// without a bound, so it is told once where the log is instead. Lines
// carry no secret: those that print messages mask them where they are
// written.
class LogFileSink {
public:
    // Installs the sink for the whole run, once the application's names
    // are set (ConfigureApplication); later calls do nothing.
    static void InstallForApplication();

    // Writes to `folder`/client.log while it lives (the last one made takes
    // the lines), then puts back the handler before it. Made and destroyed
    // on any thread, while others log.
    LogFileSink(const QString& folder, qint64 bound_bytes, int files_kept);
    ~LogFileSink();
    LogFileSink(const LogFileSink&) = delete;
    LogFileSink& operator=(const LogFileSink&) = delete;

    QString Path() const;

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    std::unique_ptr<RotatingLogFile> file_;
    QtMessageHandler previous_ = nullptr;
    LogFileSink* previous_sink_ = nullptr;
    bool to_standard_error_ = true;
};
