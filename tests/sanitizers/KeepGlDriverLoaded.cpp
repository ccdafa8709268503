// Sanitizer builds only (every target compiles this file then): keeps Mesa's
// software GL driver loaded until the process ends. Mesa loads it for the
// first window and unloads it at exit, before LeakSanitizer looks; its
// one-time allocations would then show no module name to suppress them by.
#include <dlfcn.h>

namespace {

struct KeepGlDriverLoaded {
    KeepGlDriverLoaded()
    {
        // Deliberately never closed: RTLD_NODELETE keeps it past Mesa's dlclose.
        dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);
    }
} keep_gl_driver_loaded;

}  // namespace
