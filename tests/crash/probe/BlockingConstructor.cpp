// A library whose constructor never returns: the thread that opens it holds
// the dynamic loader's lock for good. The constructor calls back into the
// probe, which tells the crashing thread that the lock is held.
#include <dlfcn.h>

namespace {

__attribute__((constructor)) void NeverReturn()
{
    using Callback = void (*)();
    if (auto held = reinterpret_cast<Callback>(dlsym(RTLD_DEFAULT, "ProbeLoaderLockHeld")))
        held();
}

}  // namespace
