#pragma once

#include "ScopedSetting.h"

namespace vltest {

// Shortens every request's idle bound (the setting "network/idle_bound_ms")
// while the object lives, so that a request the platform leaves silent
// fails soon, as it would after the bound.
class ScopedIdleBound : public ScopedSetting {
public:
    explicit ScopedIdleBound(int bound_ms) : ScopedSetting(QStringLiteral("network/idle_bound_ms"), bound_ms)
    {
    }
};

}  // namespace vltest
