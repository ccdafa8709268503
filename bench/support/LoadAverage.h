#pragma once

#include <QString>

namespace bench {

// The machine's load averages over 1, 5 and 15 minutes ("3.10 2.85 2.40"),
// which every figure of a shared machine should be read with; empty when
// /proc/loadavg cannot be read.
QString LoadAverage();

}  // namespace bench
