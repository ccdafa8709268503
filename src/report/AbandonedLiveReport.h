#pragma once

#include <QtGlobal>

// Ends on the server a report that went live for a form that had given it up
// (a post cancelled while under way, a start left before its live switch
// answered): no panel runs it, so nobody else would switch it off.
void EndAbandonedLiveReport(qint64 report_id);
