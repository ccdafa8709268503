/*
 * Each call opens the settings afresh, enters the user's sub-group and reads or writes there, so
 * nothing is held between calls. WriteDefaultsIfMissing has to run before a user's first Read,
 * since a missing key reads as 0 and no tip would show.
 */
#include "common/GuidanceFlags.h"

#include "common/constants/AppConstants.h"

#include <QSettings>

namespace guidance_flags {

namespace {

// The application's settings, entered at the user's sub-group.
class UserSettings {
public:
    explicit UserSettings(int user_id)
        : settings_(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kApplicationName)
    {
        settings_.beginGroup(kUserGuidanceGroup);
        settings_.beginGroup(UserGroup(user_id));
    }
    QSettings* operator->() { return &settings_; }

private:
    QSettings settings_;
};

}  // namespace

QString UserGroup(int user_id)
{
    return QStringLiteral("user_") + QString::number(user_id);
}

bool WriteDefaultsIfMissing(int user_id)
{
    UserSettings settings(user_id);
    // A dismissed tip keeps its key with the value 0, so a user who dismissed all twelve still has
    // keys and gets no new 1s.
    if (!settings->childKeys().isEmpty())
        return false;
    for (const QString& name : kTipNames)
        settings->setValue(name, 1);
    return true;
}

int Read(int user_id, const QString& tip_name)
{
    UserSettings settings(user_id);
    return settings->value(tip_name).toInt();
}

void Dismiss(int user_id, const QString& tip_name)
{
    UserSettings settings(user_id);
    settings->setValue(tip_name, 0);
}

}  // namespace guidance_flags
