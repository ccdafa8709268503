/*
 * Reads the wait as a 64-bit number and caps it at INT_MAX, so that the cast to int cannot change
 * it.
 */
#include "ShutdownSettings.h"

#include "common/constants/AppSettings.h"

#include <climits>

namespace {

constexpr int kUploadWaitMs = 5000;

}  // namespace

int ShutdownSettings::UploadWaitMs()
{
    const qint64 value = PositiveSetting(QStringLiteral("shutdown/upload_wait_ms"), kUploadWaitMs);
    return static_cast<int>(qMin<qint64>(value, INT_MAX));
}
