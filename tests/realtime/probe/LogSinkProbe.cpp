// Writes two log lines through the client's log sink, to client.log in the
// folder its first argument names, and ends.
#include "common/LoggingSink.h"

#include <QCoreApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcProbe, "vl.probe")

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const LogFileSink sink(QString::fromLocal8Bit(argv[1]), 1 << 20, 2);
    qCDebug(lcProbe) << "a debug line";
    qCWarning(lcProbe) << "a warning";
    return 0;
}
