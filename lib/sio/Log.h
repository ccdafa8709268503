/*
 * Declares the library's logging category, so that several sources can share it.
 */
#pragma once

#include <QLoggingCategory>

namespace sio {
Q_DECLARE_LOGGING_CATEGORY(lcSio)
}
