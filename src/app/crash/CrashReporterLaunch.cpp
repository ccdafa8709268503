#include "CrashReporterLaunch.h"

#include "CrashSignals.h"
#include "CrashWatchdog.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace {

// In the new process, which has only the calling thread and a copy of the
// crashed heap: nothing but system calls until exec.
[[noreturn]] void BecomeReporter(int socket)
{
    // A fault before the exec ends this process alone, not in our handler.
    RestoreDefaultCrashSignals();
    if (socket == kReporterFd)
        fcntl(socket, F_SETFD, 0);
    else
        dup2(socket, kReporterFd);
    syscall(SYS_close_range, kReporterFd + 1, ~0U, 0);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    static char executable[] = "/proc/self/exe";  // this build, even if its file was replaced
    // Its name as the first argument, which Qt takes for the program's name.
    static char name[512];
    const ssize_t length = readlink(executable, name, sizeof(name) - 1);
    name[length > 0 ? length : 0] = '\0';
    static char argument[sizeof(kReporterArgument)];
    for (size_t i = 0; i < sizeof(kReporterArgument); ++i)
        argument[i] = kReporterArgument[i];
    char* const arguments[] = {length > 0 ? name : executable, argument, nullptr};
    execve(executable, arguments, environ);
    _exit(127);
}

}  // namespace

int StartCrashReporter(const CrashHandOver& hand_over)
{
    int sockets[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
        return -1;
    // A plain clone, not fork(): fork() runs the atfork handlers, the
    // allocator's among them, which take the locks a crash may have left held.
    const long pid = syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0);
    if (pid == 0)
        BecomeReporter(sockets[1]);
    close(sockets[1]);
    if (pid < 0 || !SendWhole(sockets[0], &hand_over, sizeof(hand_over))) {
        close(sockets[0]);
        return -1;
    }
    return sockets[0];
}

void TellCrashReporterDumpWritten(int reporter, bool written)
{
    if (reporter >= 0)
        SendWhole(reporter, written ? &kDumpWritten : &kDumpMissing, 1);
}

void WaitForCrashReporter(int reporter, int box_seconds)
{
    if (reporter < 0)
        return;
    for (;;) {
        char said = 0;
        const ssize_t n = read(reporter, &said, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        if (said == kBoxShown)
            ArmCrashWatchdog(box_seconds);
    }
    close(reporter);
}
