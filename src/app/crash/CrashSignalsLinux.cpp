// The Linux layer of the crash handling: fatal signals, caught on an
// alternate stack, and std::terminate lead to ApplicationCrashHandler.
#include "ApplicationCrashHandler.h"
#include "CrashDumpFile.h"
#include "CrashHandler.h"
#include "CrashReporter.h"
#include "CrashSignals.h"
#include "CrashWatchdog.h"

#include <QCoreApplication>

#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/ucontext.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#include <cxxabi.h>

namespace {

const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// How long the crashed thread waits to see the GUI thread stopped.
const long kStopWaitMs = 200;

// The GUI thread, and the signal that a crash on another thread sends it: a
// real-time one that nothing else of the client or its libraries uses.
pid_t gui_thread = 0;
int stop_signal = 0;
std::atomic_bool gui_thread_stopped{false};

// The handler writes the dump and starts the reporter; the backtrace's
// unwinding wants more than the usual few kilobytes. Reserved, not
// committed, until a crash touches it.
const size_t kAlternateStackSize = 1024 * 1024;

void FillThread(CrashReport& report)
{
    report.thread_id = long(syscall(SYS_gettid));
    report.main_thread = report.thread_id == long(getpid());
    prctl(PR_GET_NAME, report.thread_name, 0, 0, 0);
}

uintptr_t InstructionAddress(void* context)
{
#if defined(__x86_64__)
    return uintptr_t(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return uintptr_t(static_cast<ucontext_t*>(context)->uc_mcontext.pc);
#else
    return 0;
#endif
}

void OnFatalSignal(int signal, siginfo_t* info, void* context)
{
    CrashReport report;
    report.signal = signal;
    report.signal_code = info ? info->si_code : 0;
    report.fault_address = info ? uintptr_t(info->si_addr) : 0;
    report.instruction_address = context ? InstructionAddress(context) : 0;
    FillThread(report);
    ApplicationCrashHandler(report);
}

void OnStopSignal(int)
{
    gui_thread_stopped = true;
    for (;;)
        pause();
}

void CopyText(char* to, size_t size, const char* text)
{
    size_t i = 0;
    for (; text && text[i] && i + 1 < size; ++i)
        to[i] = text[i];
    to[i] = '\0';
}

// Not a signal handler, but the heap may be what failed: the exception's
// type is kept as the compiler names it, for the reporter to demangle, and
// its text is read by rethrowing it in place, which allocates nothing.
void OnTerminate()
{
    CrashReport report;
    report.signal = SIGABRT;
    report.from_terminate = true;
    FillThread(report);
    if (const std::type_info* type = abi::__cxa_current_exception_type()) {
        CopyText(report.exception_type, sizeof(report.exception_type), type->name());
        try {
            throw;
        } catch (const std::exception& error) {
            CopyText(report.exception_text, sizeof(report.exception_text), error.what());
        } catch (...) {
        }
    }
    ApplicationCrashHandler(report);
}

}  // namespace

void InstallCrashHandler(int argc, char** argv)
{
    if (IsCrashReporterCall(argc, argv))
        std::exit(RunCrashReporter(argc, argv));
    PrepareCrashBacktrace();
    StartCrashWatchdog();
    qAddPreRoutine(PrepareCrashHandlingWithApplication);

    void* stack = mmap(nullptr, kAlternateStackSize, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (stack != MAP_FAILED) {
        stack_t alternate{};
        alternate.ss_sp = stack;
        alternate.ss_size = kAlternateStackSize;
        sigaltstack(&alternate, nullptr);
    }

    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    // SA_NODEFER: a fault inside the handler reaches it again, where it is
    // recognised, instead of killing the process without a word.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int signal : kFatalSignals)
        sigaction(signal, &action, nullptr);

    gui_thread = pid_t(syscall(SYS_gettid));
    stop_signal = SIGRTMIN + 6;
    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    stop.sa_flags = SA_ONSTACK;
    sigfillset(&stop.sa_mask);
    sigaction(stop_signal, &stop, nullptr);

    std::set_terminate(OnTerminate);
}

void RestoreDefaultCrashSignals()
{
    for (int signal : kFatalSignals)
        ::signal(signal, SIG_DFL);
}

void StopGuiThreadOnCrash()
{
    if (gui_thread == 0 || gui_thread == pid_t(syscall(SYS_gettid)))
        return;
    if (syscall(SYS_tgkill, getpid(), gui_thread, stop_signal) != 0)
        return;
    const timespec step{0, 1000 * 1000};
    for (long waited = 0; waited < kStopWaitMs && !gui_thread_stopped.load(); ++waited)
        nanosleep(&step, nullptr);
}
