#include "ProcessEnvironment.h"

#include "ExecutablePath.h"

#include <QFile>

#include <unistd.h>

void SetProcessEnvironment()
{
    // Children look for a command interpreter beside the executable; the file
    // itself is neither installed nor checked.
    const QString folder = ExecutableFolder();
    if (!folder.isEmpty())
        qputenv("ComSpec", QFile::encodeName(folder + QStringLiteral("/dummy_cmd.exe")));
    // The web view's sandbox cannot start with the rights of root.
    if (RunningAsRoot())
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

bool RunningAsRoot()
{
    return ::geteuid() == 0;
}
