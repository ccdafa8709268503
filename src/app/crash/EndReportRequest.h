#pragma once

#include <QtGlobal>

// Sends the end-live request of a report (PUT to the switch-to-off endpoint
// for the report's id with {"status":2}, the API client's headers and cookies) on the
// calling thread, without an event loop, within `timeout_ms`. Returns the
// HTTP status of the answer, or -1 when none arrived in time.
int SendEndReportLiveNow(qint64 report_id, int timeout_ms);
