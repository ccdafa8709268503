/*
 * Runs one detached thread that sleeps on a semaphore until a time on the monotonic clock. Its
 * loop reads the deadline afresh after each wake-up: with none set it refreshes the crash clock,
 * with one passed it ends the process. Arming stores a deadline and posts the semaphore to cut the
 * current sleep short.
 */
#include "CrashWatchdog.h"

#include "CrashClock.h"

#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

#include <atomic>
#include <ctime>

namespace {

// How often the clock's offset from UTC is read again while nothing crashed.
const int kClockRefreshSeconds = 60;

sem_t deadline_changed;
std::atomic<long long> deadline_ms{0};  // on CLOCK_MONOTONIC; 0 while not armed
std::atomic_bool started{false};

long long MonotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// 61500 ms becomes 61 s and 500000000 ns.
timespec AsTimespec(long long ms)
{
    return timespec{time_t(ms / 1000), long(ms % 1000) * 1000000L};
}

[[noreturn]] void EndProcess()
{
    static const char message[] = "crash handling did not finish in time; exiting\n";
    ssize_t ignored = write(STDERR_FILENO, message, sizeof(message) - 1);
    (void)ignored;
    _exit(1);
}

void* Watch(void*)
{
    for (;;) {
        const long long deadline = deadline_ms.load();
        const long long now = MonotonicMs();
        if (deadline == 0) {
            RefreshCrashClock();
            const timespec wake = AsTimespec(now + kClockRefreshSeconds * 1000LL);
            sem_clockwait(&deadline_changed, CLOCK_MONOTONIC, &wake);
        } else if (now >= deadline) {
            EndProcess();
        } else {
            const timespec wake = AsTimespec(deadline);
            // A timeout and a post are treated alike: the loop decides again, so a deadline moved
            // later is respected.
            sem_clockwait(&deadline_changed, CLOCK_MONOTONIC, &wake);
        }
    }
    return nullptr;
}

}  // namespace

void StartCrashWatchdog()
{
    if (started.exchange(true))
        return;
    RefreshCrashClock();
    // The semaphore must exist before the thread that waits on it.
    sem_init(&deadline_changed, 0, 0);
    pthread_t thread;
    if (pthread_create(&thread, nullptr, Watch, nullptr) == 0) {
        pthread_setname_np(thread, "crash-watchdog");
        pthread_detach(thread);
    } else {
        started = false;
    }
}

void ArmCrashWatchdog(int seconds)
{
    // Stored before the post, so the woken thread finds the new deadline.
    deadline_ms = MonotonicMs() + seconds * 1000LL;
    if (started.load())
        sem_post(&deadline_changed);
}
