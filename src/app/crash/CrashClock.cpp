/*
 * Splits the work in two: an ordinary thread stores the offset from UTC in an atomic, and the
 * crash path adds it to the system clock and derives the date by integer arithmetic alone.
 */
#include "CrashClock.h"

#include <atomic>
#include <ctime>

namespace {

std::atomic<long> utc_offset_seconds{0};

// Days since 1970-01-01 to a civil date (the proleptic Gregorian calendar).
void CivilFromDays(long long days, int& year, int& month, int& day)
{
    // Counts from 1 March of year 0, so a leap day ends its year. Day 0 becomes 719468: era 4,
    // year 369, day 306, month index 10, which is 1 January 1970.
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long day_of_era = days - era * 146097;
    const long long year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const long long day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const long long month_index = (5 * day_of_year + 2) / 153;  // from March
    day = int(day_of_year - (153 * month_index + 2) / 5 + 1);
    month = int(month_index < 10 ? month_index + 3 : month_index - 9);
    year = int(year_of_era + era * 400 + (month <= 2 ? 1 : 0));
}

}  // namespace

void RefreshCrashClock()
{
    const time_t now = time(nullptr);
    // If the conversion fails, the previous offset stays.
    tm local{};
    if (localtime_r(&now, &local))
        utc_offset_seconds = local.tm_gmtoff;
}

CrashLocalTime CrashClockNow()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const long long seconds = static_cast<long long>(now.tv_sec) + utc_offset_seconds.load();
    long long days = seconds / 86400;
    long long of_day = seconds % 86400;
    // Division truncates towards zero: second -1 gives day 0 and -1, corrected to day -1 and
    // 86399.
    if (of_day < 0) {
        of_day += 86400;
        days -= 1;
    }
    CrashLocalTime local;
    CivilFromDays(days, local.year, local.month, local.day);
    local.hour = int(of_day / 3600);
    local.minute = int(of_day / 60 % 60);
    local.second = int(of_day % 60);
    local.millisecond = int(now.tv_nsec / 1000000);
    return local;
}
