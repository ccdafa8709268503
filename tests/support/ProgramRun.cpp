/*
 * Runs a program to its end and returns its exit code with both outputs, or the untouched defaults
 * (-1 and empty) after a timeout, a failed start or a crash.
 */
#include "ProgramRun.h"

#include <QProcess>

namespace vltest {

ProgramRun RunProgram(const QString& program, const QStringList& arguments,
                      const QProcessEnvironment& environment, int timeout_ms,
                      const QString& working_directory)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!working_directory.isEmpty())
        process.setWorkingDirectory(working_directory);
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForFinished(timeout_ms)) {
        process.kill();
        // Waits for the killed child to end, so that the QProcess is not destroyed around a
        // running process.
        process.waitForFinished();
        return run;
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exit_code = process.exitCode();
    run.output = process.readAllStandardOutput();
    run.log = process.readAllStandardError();
    return run;
}

}  // namespace vltest
