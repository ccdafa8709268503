#pragma once

#include "common/constants/AppConstants.h"

#include <QSettings>
#include <QString>

namespace vltest {

// Shortens every request's idle bound (the setting "network/idle_bound_ms")
// while the object lives, so that a request the platform leaves silent
// fails soon, as it would after the bound.
class ScopedIdleBound {
public:
    explicit ScopedIdleBound(int bound_ms) { Settings().setValue(Key(), bound_ms); }
    ~ScopedIdleBound() { Settings().remove(Key()); }
    ScopedIdleBound(const ScopedIdleBound&) = delete;
    ScopedIdleBound& operator=(const ScopedIdleBound&) = delete;

private:
    static QString Key() { return QStringLiteral("network/idle_bound_ms"); }
    static QSettings Settings()
    {
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kApplicationName);
    }
};

}  // namespace vltest
