/*
 * Reduces a name to its last path component and joins it to the user's documents folder, so folder
 * parts in the name cannot choose another place.
 */
#include "widgets/download/DownloadPaths.h"

#include <QDir>
#include <QStandardPaths>

QString BareFileName(const QString& name)
{
    QString bare = name;
    // Both separators: names written on Windows arrive with back slashes.
    const int separator = std::max(bare.lastIndexOf(QLatin1Char('/')), bare.lastIndexOf(QLatin1Char('\\')));
    if (separator >= 0) {
        bare = bare.mid(separator + 1);
    }
    // Cleaned before the test below, so " .. " is caught too; "docs/" leaves nothing and becomes
    // "download".
    bare.remove(QChar(0));
    bare = bare.trimmed();
    if (bare.isEmpty() || bare == QLatin1String(".") || bare == QLatin1String("..")) {
        return QStringLiteral("download");
    }
    return bare;
}

QString DocumentsDownloadPath(const QString& file_name)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(folder).filePath(BareFileName(file_name));
}
