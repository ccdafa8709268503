#pragma once

#include <QByteArray>
#include <QString>

// The end-live request of a report (PUT to the switch-to-off endpoint for the
// report's id with {"status":2}, the API client's headers and cookies), as
// the API client would send it, spelled out for a socket. False when the API
// root is not https.
bool BuildEndReportLiveRequest(qint64 report_id, QString* host, quint16* port, QByteArray* request);

// Sends such a request over TLS (Qt's default configuration: the system's CAs
// and those of the settings, host name checked) on the calling thread,
// without an event loop, within `timeout_ms`. Returns the HTTP status of the
// answer, or -1 when none arrived in time.
int SendPreparedRequest(const QString& host, quint16 port, const QByteArray& request, int timeout_ms);
