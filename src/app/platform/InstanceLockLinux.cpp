/*
 * Takes an flock on a file descriptor that stays open until destruction, since closing it releases
 * the lock; a repeated TryLock uses the descriptor already open.
 */
#include "InstanceLock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

InstanceLock::InstanceLock(const QString& path) : path_(path) {}

InstanceLock::~InstanceLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool InstanceLock::TryLock()
{
    if (fd_ < 0) {
        const QByteArray name = QFile::encodeName(path_);
        fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        struct stat status {};
        if (fd_ >= 0 && (::fstat(fd_, &status) != 0 || status.st_uid != ::getuid())) {
            ::close(fd_);
            fd_ = -1;
        }
        if (fd_ < 0)
            return true;
    }
    int result = 0;
    do {
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    // EWOULDBLOCK alone means that another holder has the lock; other errors count as a lock
    // taken.
    return result == 0 || errno != EWOULDBLOCK;
}
