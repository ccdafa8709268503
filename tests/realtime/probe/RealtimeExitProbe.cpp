// A client that connects both real-time connections to the platform its
// settings name and ends the way the program does, when a line arrives on
// its standard input: the event loop quits and main returns.
#include "common/MetaTypes.h"
#include "common/ServerSettings.h"
#include "realtime/VLSocketClient.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RegisterMetaTypes();
    ServerSettings::instance().InstallCaCertificates();
    VLSocketClient::instance()->Connect(7, "exit-probe");
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    return app.exec();
}
