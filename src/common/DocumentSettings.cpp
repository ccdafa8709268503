#include "DocumentSettings.h"

#include "common/constants/AppConstants.h"

#include <QSettings>

namespace {

constexpr qint64 kMemoryBoundMb = 512;
constexpr int kPageTimeBoundMs = 5000;
constexpr int kPageCountBound = 1000;

qint64 PositiveSetting(const char* key, qint64 fallback)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kApplicationName);
    bool ok = false;
    const qint64 value = settings.value(QStringLiteral("documents/") + QLatin1String(key)).toLongLong(&ok);
    return ok && value > 0 ? value : fallback;
}

}  // namespace

qint64 DocumentSettings::MemoryBoundBytes()
{
    // Past a terabyte the bound no longer bounds anything.
    return qMin<qint64>(PositiveSetting("memory_bound_mb", kMemoryBoundMb), qint64(1) << 20) << 20;
}

int DocumentSettings::PageTimeBoundMs()
{
    return static_cast<int>(qMin<qint64>(PositiveSetting("page_time_bound_ms", kPageTimeBoundMs), INT_MAX));
}

int DocumentSettings::PageCountBound()
{
    return static_cast<int>(
        qMin<qint64>(PositiveSetting("page_count_bound", kPageCountBound), kPageCountCeiling));
}
