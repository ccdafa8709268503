#pragma once

// Ends the live report, if one is being pushed: clears the live flag, sends
// the report's end request to the server at once (bounded in time, so it has
// left before the process ends) and kills the ffmpeg push process.
void EndLiveReportOnCrash();
