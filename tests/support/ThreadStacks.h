#pragma once

#include <QString>

namespace vltest {

// Every thread's stack of a running process, as gdb prints it, for the
// failure report of a helper program that hung; a line saying why when gdb
// is missing or cannot attach.
QString ThreadStacks(qint64 pid);

}  // namespace vltest
