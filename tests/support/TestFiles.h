#pragma once

#include <QByteArray>
#include <QString>

namespace vltest {

// A file of `size` bytes under "files" in the sandbox's temporary folder. The
// bytes vary along the file with a period (256000) that no block or chunk
// size of an upload divides, so blocks and chunks differ from one another.
// Its path, empty on failure.
QString WriteTestFile(const QString& name, qint64 size, QByteArray* content = nullptr);

// Holds a lock on the whole of a file through a descriptor of its own, as
// another program would: `command` F_SETLK or F_OFD_SETLK, `type` F_RDLCK or
// F_WRLCK. Released when it is destroyed.
class HeldLock {
public:
    HeldLock(const QString& path, int command, short type);
    ~HeldLock();
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    bool held() const { return held_; }

private:
    int fd_;
    bool held_ = false;
};

}  // namespace vltest
