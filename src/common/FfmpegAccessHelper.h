#pragma once

#include <QObject>

class QProcess;

// The state of a live voice report's audio push, for the parts of the program
// that must end it without knowing the report form: the crash handler and the
// main window's exit question. The report form writes the fields directly.
class FfmpegAccessHelper : public QObject {
    Q_OBJECT
public:
    static FfmpegAccessHelper* instance();

    QProcess* ffmpeg_process_ = nullptr;  // the running push process; not owned
    qint64 process_id_ = 0;               // its system process id, 0 when none runs
    bool is_live_ = false;                // a live report is being pushed
    qint64 report_id_ = 0;                // the live report's id, 0 when none

private:
    FfmpegAccessHelper() = default;
};
