/*
 * Parks a worker thread inside a lock for good and lets the caller go on once it is there. Each
 * Hold function sets up the shared semaphore, starts a detached thread that runs into the lock,
 * and waits; the hook reached under the lock posts the semaphore and then pauses forever.
 */
#include "HeldLocks.h"

#include <QEvent>

#include <dlfcn.h>
#include <malloc.h>
#include <semaphore.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <thread>

namespace {

const QEvent::Type kHoldingPost = QEvent::Type(QEvent::User + 1);

sem_t held;

void WaitHeld()
{
    while (sem_wait(&held) != 0 && errno == EINTR) {
    }
}

[[noreturn]] void BlockForGood()
{
    sem_post(&held);
    for (;;)
        pause();
}

ssize_t NeverDrains(void*, const char*, size_t)
{
    BlockForGood();
}

}  // namespace

// Called by the blocking library's constructor, inside dlopen().
extern "C" __attribute__((visibility("default"))) void ProbeLoaderLockHeld()
{
    BlockForGood();
}

void HoldLoaderLock(const char* library)
{
    sem_init(&held, 0, 0);
    std::thread([library] { dlopen(library, RTLD_NOW); }).detach();
    WaitHeld();
}

bool HoldAllocatorLock()
{
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    sem_init(&held, 0, 0);
    cookie_io_functions_t io{};
    io.write = NeverDrains;
    FILE* stuck = fopencookie(nullptr, "w", io);
    // Unbuffered: the first line of the report is written while the lock is held.
    setvbuf(stuck, nullptr, _IONBF, 0);
    FILE* const real_stderr = stderr;
    // malloc_stats() writes to stderr, so the worker must find the stuck stream there; the real
    // one comes back only after WaitHeld(), when the worker is already inside the write.
    stderr = stuck;
    std::thread([] { malloc_stats(); }).detach();
    WaitHeld();
    stderr = real_stderr;
    return true;
#endif
}

void ProbeApplication::HoldPostedEventLock()
{
    sem_init(&held, 0, 0);
    QObject* receiver = &posted_to_;
    std::thread([receiver] {
        // Leaves a post waiting, without which the next one would not reach compressEvent().
        QCoreApplication::postEvent(receiver, new QEvent(QEvent::User));
        QCoreApplication::postEvent(receiver, new QEvent(kHoldingPost));
    }).detach();
    WaitHeld();
}

bool ProbeApplication::compressEvent(QEvent* event, QObject* receiver, QPostEventList* posted)
{
    if (event->type() == kHoldingPost)
        BlockForGood();
    return QApplication::compressEvent(event, receiver, posted);
}
