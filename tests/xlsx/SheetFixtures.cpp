/*
 * Runs Python scripts for the tests: one makes the sheets, the other dumps a workbook as JSON.
 * Both go through RunScript, which waits for the script and collects its output and errors.
 * Folder() makes the sheets once per process and Path() builds on it, while ReadWithOpenpyxl()
 * starts a new process on each call.
 */
#include "SheetFixtures.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QJsonDocument>
#include <QProcess>
#include <QtDebug>

namespace SheetFixtures {

namespace {

// The python3 of PATH may be a build without Debian's packages.
const QString kPython = QStringLiteral("/usr/bin/python3");

bool RunScript(const QString& script, const QStringList& arguments, QByteArray& output, QByteArray& errors)
{
    QProcess python;
    python.start(kPython,
                 QStringList{vltest::SourceDir() + QStringLiteral("/tests/xlsx/") + script} + arguments);
    // False both after a minute and when Python did not start. The second wait lets the killed
    // process end before its QProcess is destroyed.
    if (!python.waitForFinished(60000)) {
        python.kill();
        python.waitForFinished();
        errors = "timed out or did not start: " + python.errorString().toUtf8();
        return false;
    }
    output = python.readAllStandardOutput();
    errors = python.readAllStandardError();
    // The exit code means nothing after a crash, so the exit status is checked as well.
    return python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

}  // namespace

QString Folder()
{
    // The static keeps a failure too: after one failed run the folder stays empty and the script
    // is not tried again.
    static const QString folder = [] {
        const QString made = QDir::temp().filePath(QStringLiteral("xlsx-fixtures"));
        QByteArray output;
        QByteArray errors;
        if (!RunScript(QStringLiteral("make_sheets.py"), {made}, output, errors)) {
            qWarning().noquote() << "make_sheets.py failed:" << QString::fromUtf8(errors);
            return QString();
        }
        return made;
    }();
    return folder;
}

QString Path(const QString& name)
{
    // QDir takes an empty path as the current directory, so test classes check Folder() before
    // they use this.
    return QDir(Folder()).filePath(name);
}

QJsonObject ReadWithOpenpyxl(const QString& path, QString* error)
{
    QByteArray output;
    QByteArray errors;
    if (!RunScript(QStringLiteral("dump_sheet.py"), {path}, output, errors)) {
        if (error)
            *error = QString::fromUtf8(errors);
        return {};
    }
    // Output that is no JSON object also gives an empty result.
    return QJsonDocument::fromJson(output).object();
}

}  // namespace SheetFixtures
