#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace vltest {

// One run of a helper program of the tests, to its end.
struct ProgramRun {
    int exit_code = -1;  // -1 when it crashed or did not end within the bound
    QByteArray output;   // standard output
    QByteArray log;      // standard error
};

// `working_directory`: empty for this process's own.
ProgramRun RunProgram(const QString& program, const QStringList& arguments,
                      const QProcessEnvironment& environment, int timeout_ms = 60000,
                      const QString& working_directory = QString());

}  // namespace vltest
