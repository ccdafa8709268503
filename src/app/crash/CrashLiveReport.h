#pragma once

#include "CrashReporterChannel.h"

// Called when the application object is made: from then on the end request
// of every report that begins is made ready for a crash (the hub's two
// report-begin signals).
void PrepareLiveReportEnds();

// At a crash: when a report is live, clears the live flag and fills `end`
// with the report's id, its prepared end request and its ffmpeg process id.
// False when no report is live. Async-signal-safe.
bool TakeLiveReportOnCrash(LiveReportEnd& end);

// Kills and reaps the report's ffmpeg push process, with a line on standard
// error either way. Async-signal-safe.
void KillFfmpegOnCrash(const LiveReportEnd& end);
