#pragma once

#include <QLoggingCategory>
#include <QString>

namespace sio {

// Keeps a run of one kind of log line short: the first of the run is
// written as usual, its repeats are counted and written as one line,
// "<summary> (<n> more like this)", every `every` repeats and when the run
// ends. A run ends when what the line is about goes right again (the next
// envelope that is read) or the connection ends. Used on one thread at a
// time, like the connection that writes it.
class RepeatedLine {
public:
    using Category = const QLoggingCategory& (*)();

    RepeatedLine(Category category, QtMsgType type, QString summary, unsigned every = 10000);

    // True for the first line of a run, which the caller writes; a repeat
    // is counted instead.
    bool First();
    // Writes the repeats not yet written, and starts a new run.
    void EndRun();

private:
    void WriteSummary();

    Category category_;
    QtMsgType type_;
    QString summary_;
    unsigned every_;
    bool in_run_ = false;
    quint64 repeats_ = 0;
};

}  // namespace sio
