#include "ChildProcess.h"

#include <signal.h>
#include <sys/prctl.h>

void ChildProcess::setupChildProcess()
{
    // Runs in the child between fork and exec. The forking thread is the GUI
    // thread, which lives as long as the client.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
}
