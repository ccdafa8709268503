/*
 * Looks up a program by name in the user's settings and falls back to that name.
 */
#include "ExternalPrograms.h"

#include "common/constants/AppConstants.h"

#include <QSettings>

namespace {

// Without a value "programs/ping", or with one of blanks, the result is "ping".
QString ProgramSetting(const QString& key)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kApplicationName);
    const QString program = settings.value(QStringLiteral("programs/") + key).toString().trimmed();
    return program.isEmpty() ? key : program;
}

}  // namespace

QString FfmpegProgram()
{
    return ProgramSetting(QStringLiteral("ffmpeg"));
}

QString PingProgram()
{
    return ProgramSetting(QStringLiteral("ping"));
}
