#pragma once

#include <QString>

// The running executable's own file and folder, known before the application
// object exists (QCoreApplication::applicationFilePath needs one). Empty when
// the system does not tell.
QString ExecutableFilePath();
QString ExecutableFolder();
