/*
 * Swaps one settings value in on construction and back on destruction, each time through a
 * QSettings of its own for the same organization and application, so nested objects must end in
 * reverse order.
 */
#include "ScopedSetting.h"

#include "common/constants/AppConstants.h"

#include <QSettings>

namespace vltest {

ScopedSetting::ScopedSetting(const QString& key, const QVariant& value) : key_(key)
{
    if (key_.isEmpty())
        return;
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kApplicationName);
    // Stays invalid when the key was not set, which tells the destructor to remove it.
    previous_ = settings.value(key_);
    if (value.isValid())
        settings.setValue(key_, value);
    else
        settings.remove(key_);
}

ScopedSetting::~ScopedSetting()
{
    if (key_.isEmpty())
        return;
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kApplicationName);
    if (previous_.isValid())
        settings.setValue(key_, previous_);
    else
        settings.remove(key_);
}

}  // namespace vltest
