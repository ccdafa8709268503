/*
 * Asks Qt for the per-user data path; it does not create the folder.
 */
#include "common/LoggingFolder.h"

#include <QStandardPaths>

QString LogFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}
