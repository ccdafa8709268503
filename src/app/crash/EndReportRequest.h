#pragma once

#include <QtGlobal>

// Sends the end-live request of a report (PUT to the survey's switch-to-off
// endpoint with {"status":2}, the API client's headers and cookies) on the
// calling thread, without an event loop, within `timeout_ms`. Returns the
// HTTP status of the answer, or -1 when none arrived in time.
int SendEndReportLiveNow(qint64 survey_id, int timeout_ms);
