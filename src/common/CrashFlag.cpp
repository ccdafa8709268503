/*
 * Keeps one process-wide atomic flag that starts false and, once set, is never cleared.
 */
#include "CrashFlag.h"

#include <atomic>

namespace {

std::atomic_bool process_crashed{false};
static_assert(std::atomic_bool::is_always_lock_free, "the crash handler sets the flag in a signal handler");

}  // namespace

void MarkProcessCrashed()
{
    process_crashed.store(true);
}

bool ProcessCrashed()
{
    return process_crashed.load();
}
