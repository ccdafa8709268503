#pragma once

#include <QtGlobal>

class QObject;

// Ends the live voice report before the program quits: stops the live push
// (SignalForwarder::ReportLiveRecorderEnd), asks the server to switch the
// report's survey off and, once it agreed, announces SignalForwarder::ReportEnd.
// When the server does not agree, or no survey id was recorded for the
// report, the toast "结束直播失败，请检查网络后重试！" shows and the report
// stays live. The reply is bound to `context`.
//
// This stands in the place of the report control panel's own ending, which
// the overlay host calls once both exist.
void StopLiveReportForExit(QObject* context);
