/*
 * Appends lines through a raw descriptor and counts the file's size in memory, so that no line
 * needs a look at the disk first. Write holds the mutex while it opens on demand, rotates and
 * writes; Open and Rotate rely on that lock and take none themselves.
 */
#include "common/LoggingFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

RotatingLogFile::RotatingLogFile(QString path, qint64 bound_bytes, int files_kept)
    : path_(std::move(path)),
      native_path_(QFile::encodeName(path_)),
      bound_bytes_(qMax<qint64>(1, bound_bytes)),
      files_kept_(qMax(1, files_kept))
{
}

RotatingLogFile::~RotatingLogFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

QByteArray RotatingLogFile::Numbered(int n) const
{
    return native_path_ + '.' + QByteArray::number(n);
}

bool RotatingLogFile::Open()
{
    if (fd_ >= 0)
        return true;
    // The user's notices and names pass through the log: it is the owner's.
    fd_ = ::open(native_path_.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd_ < 0)
        return false;
    struct stat status {};
    // Lines left by an earlier run count towards the bound too.
    size_ = ::fstat(fd_, &status) == 0 ? status.st_size : 0;
    return true;
}

void RotatingLogFile::Rotate()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    // The oldest goes; each of the others moves one number up.
    if (files_kept_ == 1) {
        ::unlink(native_path_.constData());
    } else {
        ::unlink(Numbered(files_kept_ - 1).constData());
        // Highest number first, so that no rename overwrites a file still to be moved: with three
        // kept, .2 is removed, .1 becomes .2, then the current file becomes .1.
        for (int n = files_kept_ - 2; n >= 1; --n)
            ::rename(Numbered(n).constData(), Numbered(n + 1).constData());
        ::rename(native_path_.constData(), Numbered(1).constData());
    }
    size_ = 0;
}

void RotatingLogFile::Write(const QByteArray& line)
{
    // One byte is kept for the newline: with a bound of 100, a line of 250 bytes is cut to 99 and
    // fills the file exactly.
    QByteArray text = line.left(static_cast<int>(qMin<qint64>(line.size(), bound_bytes_ - 1)));
    text.append('\n');
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!Open())
        return;
    if (size_ > 0 && size_ + text.size() > bound_bytes_) {
        Rotate();
        if (!Open())
            return;
    }
    const ssize_t written = ::write(fd_, text.constData(), static_cast<size_t>(text.size()));
    if (written > 0)
        size_ += written;
}
