/*
 * Opens a regular file, holds a shared lock on it and reads exact ranges from it. Open must have
 * returned 0 before ReadAt is used. Whichever step of Open refuses the file, the destructor closes
 * the descriptor and so drops the lock.
 */
#include "LocalFile.h"

#include "CloudStorage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace cloudstorage {

LocalFile::~LocalFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

int LocalFile::Open(const char* path, std::string& message)
{
    if (!path || !*path) {
        message = "no local file was named";
        return Qiniu_Code_Local_File;
    }
    fd_ = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        message = std::string("cannot open the local file: ") + std::strerror(errno);
        return Qiniu_Code_Local_File;
    }
    // Zeroed start and length cover the whole file, and this kind of lock requires a zero l_pid.
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    // Open-file-description locks conflict with every other program's POSIX
    // and description locks, and are released with the descriptor.
    if (::fcntl(fd_, F_OFD_SETLK, &lock) != 0 && (errno == EAGAIN || errno == EACCES)) {
        message = "the local file is locked by another program";
        return Qiniu_Code_File_In_Use;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        message = "the local file is not a regular file";
        return Qiniu_Code_Local_File;
    }
    // Taken once: bytes appended later are not uploaded, and a file that shrinks makes ReadAt
    // fail.
    size_ = info.st_size;
    return 0;
}

bool LocalFile::ReadAt(int64_t offset, size_t length, std::string& out) const
{
    out.resize(length);
    size_t done = 0;
    while (done < length) {
        // pread may deliver less than asked, so the loop goes on from `done` until the range is
        // full.
        const ssize_t n = ::pread(fd_, &out[done], length - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace cloudstorage
