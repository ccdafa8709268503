/*
 * Reads each bound from the settings and caps it before it is shifted or narrowed, so that a huge
 * value cannot overflow.
 */
#include "DocumentSettings.h"

#include "common/constants/AppSettings.h"

#include <climits>

namespace {

constexpr qint64 kMemoryBoundMb = 512;
constexpr int kPageTimeBoundMs = 5000;
constexpr int kPageCountBound = 1000;

qint64 DocumentSetting(const char* key, qint64 fallback)
{
    return PositiveSetting(QStringLiteral("documents/") + QLatin1String(key), fallback);
}

}  // namespace

// The shift by 20 turns MiB into bytes: 512 becomes 536870912, and the cap of 2^20 becomes 2^40.
qint64 DocumentSettings::MemoryBoundBytes()
{
    // Past a terabyte the bound no longer bounds anything.
    return qMin<qint64>(DocumentSetting("memory_bound_mb", kMemoryBoundMb), qint64(1) << 20) << 20;
}

int DocumentSettings::PageTimeBoundMs()
{
    return static_cast<int>(qMin<qint64>(DocumentSetting("page_time_bound_ms", kPageTimeBoundMs), INT_MAX));
}

int DocumentSettings::PageCountBound()
{
    return static_cast<int>(
        qMin<qint64>(DocumentSetting("page_count_bound", kPageCountBound), kPageCountCeiling));
}
