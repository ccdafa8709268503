#pragma once

#include <QApplication>

// Locks that another thread holds for good when the probe crashes, each
// taken on a thread of its own; the calls return once the lock is held.

// glibc's main arena, the allocator of the GUI thread: held by a
// malloc_stats() whose report is written to a stream that never drains.
// False where the allocator is not glibc's (under AddressSanitizer).
bool HoldAllocatorLock();

// The dynamic loader's lock: a dlopen() of `library`, whose constructor
// never returns (BlockingConstructor.cpp), as a plugin, libmpv or libcurl
// are opened on first use while another thread may crash.
void HoldLoaderLock(const char* library);

// The probe's application object: a post to an object that already has a
// post waiting makes Qt ask the application to compress the two while it holds
// the GUI thread's list of posted events. One post of the kind below holds it.
class ProbeApplication : public QApplication {
public:
    using QApplication::QApplication;

    // Holds the GUI thread's posted-event lock (the lock every post to that
    // thread and its event loop take) from a worker.
    void HoldPostedEventLock();

protected:
    bool compressEvent(QEvent* event, QObject* receiver, QPostEventList* posted) override;

private:
    QObject posted_to_;  // of the GUI thread
};
