/*
 * Defines the logging category under which this library's lines are filtered.
 */
#include "Log.h"

namespace sio {
Q_LOGGING_CATEGORY(lcSio, "vl.sio")
}
