#pragma once

#include <QString>

// A lock that one process of this user holds from its start to its end, named
// by a file: the system lets it go when the process ends, however it ends,
// so a process that no longer answers as the running instance (it is ending)
// still shows that it is there. Not handed to child programs.
class InstanceLock {
public:
    explicit InstanceLock(const QString& path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock without waiting: false while another process holds it.
    // A lock file that cannot be opened or is not this user's counts as a
    // lock taken: the instance then runs without one.
    bool TryLock();

private:
    QString path_;
    int fd_ = -1;
};
