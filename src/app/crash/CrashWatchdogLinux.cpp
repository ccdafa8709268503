#include "CrashWatchdog.h"

#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <ctime>

namespace {

sem_t armed;
sem_t disarmed;
std::atomic_int armed_seconds{0};
std::atomic_bool started{false};

void* Watch(void*)
{
    while (sem_wait(&armed) != 0 && errno == EINTR) {
    }
    timespec deadline{};
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += armed_seconds.load();
    int waited;
    while ((waited = sem_timedwait(&disarmed, &deadline)) != 0 && errno == EINTR) {
    }
    if (waited != 0) {
        static const char message[] = "crash handling did not finish in time; exiting\n";
        ssize_t ignored = write(STDERR_FILENO, message, sizeof(message) - 1);
        (void)ignored;
        _exit(1);
    }
    return nullptr;
}

}  // namespace

void StartCrashWatchdog()
{
    if (started.exchange(true))
        return;
    sem_init(&armed, 0, 0);
    sem_init(&disarmed, 0, 0);
    pthread_t thread;
    if (pthread_create(&thread, nullptr, Watch, nullptr) == 0) {
        pthread_setname_np(thread, "crash-watchdog");
        pthread_detach(thread);
    }
}

void ArmCrashWatchdog(int seconds)
{
    if (!started.load())
        return;
    armed_seconds.store(seconds);
    sem_post(&armed);
}

void DisarmCrashWatchdog()
{
    if (started.load())
        sem_post(&disarmed);
}
