#pragma once

#include <QByteArray>
#include <QString>

#include <mutex>

// A log file of bounded size, written a line at a time from any thread:
// "<path>" takes lines until the next would pass `bound_bytes`; then it
// becomes "<path>.1" (the one before becomes "<path>.2", and so on) and a
// new "<path>" starts, so at most `files_kept` files of at most
// `bound_bytes` each are kept. Each line goes to the file with one system
// call, so what was written survives a crash. It writes no log line itself
// (it is what log lines go to), and a file that cannot be written drops its
// lines.
class RotatingLogFile {
public:
    RotatingLogFile(QString path, qint64 bound_bytes, int files_kept);
    ~RotatingLogFile();
    RotatingLogFile(const RotatingLogFile&) = delete;
    RotatingLogFile& operator=(const RotatingLogFile&) = delete;

    // `line` without its end; a line longer than the bound is cut to it.
    void Write(const QByteArray& line);

    QString Path() const { return path_; }

private:
    bool Open();
    void Rotate();
    QByteArray Numbered(int n) const;

    const QString path_;
    const QByteArray native_path_;
    const qint64 bound_bytes_;
    const int files_kept_;
    std::mutex mutex_;
    int fd_ = -1;
    qint64 size_ = 0;
};
