#include "ClientProgram.h"

#include "TestEnvironment.h"
#include "app/Startup.h"

#include <QApplication>
#include <QDir>
#include <QTranslator>

namespace vltest {

void SetUpClientProgram(const QString& work_folder)
{
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    static QTranslator translator;
    ConfigureApplication(*qApp, translator);
    const QString work = SandboxEnvironment::Current()->Root() + QLatin1Char('/') + work_folder;
    QDir().mkpath(work);
    QDir::setCurrent(work);
}

}  // namespace vltest
