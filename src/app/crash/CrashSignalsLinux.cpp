// The Linux layer of the crash handling: fatal signals, caught on an
// alternate stack, and std::terminate lead to ApplicationCrashHandler.
#include "ApplicationCrashHandler.h"
#include "CrashDumpFile.h"
#include "CrashHandler.h"
#include "CrashWatchdog.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/ucontext.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <typeinfo>

#include <cxxabi.h>

namespace {

const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// The handler shows a message box and sends a request: far more than the
// usual few kilobytes. Reserved, not committed, until a crash touches it.
const size_t kAlternateStackSize = 8 * 1024 * 1024;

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

void CopyText(char* to, size_t size, const char* text)
{
    size_t i = 0;
    for (; text && text[i] && i + 1 < size; ++i)
        to[i] = text[i];
    to[i] = '\0';
}

void OnTerminate()
{
    CrashReport report;
    report.signal = SIGABRT;
    report.from_terminate = true;
    FillThread(report);
    if (std::exception_ptr current = std::current_exception()) {
        const std::type_info* type = abi::__cxa_current_exception_type();
        int status = 0;
        char* name = type ? abi::__cxa_demangle(type->name(), nullptr, nullptr, &status) : nullptr;
        char text[sizeof(report.exception)] = {};
        CopyText(text, sizeof(text),
                 status == 0 && name ? name : (type ? type->name() : "unknown exception"));
        std::free(name);
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& error) {
            const size_t used = std::strlen(text);
            if (used + 3 < sizeof(text)) {
                CopyText(text + used, sizeof(text) - used, ": ");
                CopyText(text + used + 2, sizeof(text) - used - 2, error.what());
            }
        } catch (...) {
        }
        CopyText(report.exception, sizeof(report.exception), text);
    }
    ApplicationCrashHandler(report);
}

}  // namespace

void InstallCrashHandler()
{
    PrepareCrashBacktrace();
    StartCrashWatchdog();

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

    std::set_terminate(OnTerminate);
}
