#pragma once

// The local time of a crash. localtime() is no call for a signal handler (it
// takes the time zone's lock), so the offset from UTC is kept up to date by
// a thread of its own and applied by plain arithmetic.
struct CrashLocalTime {
    int year = 0;
    int month = 0;  // 1-12
    int day = 0;    // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// Reads the current offset; on an ordinary thread, never in a signal handler.
void RefreshCrashClock();

// Now, in local time by the last offset read. Async-signal-safe.
CrashLocalTime CrashClockNow();
