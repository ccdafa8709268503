#pragma once

class QNetworkReply;

// A wait with an end: a reply still running `bound_ms` after this call is
// aborted, so it finishes with OperationCanceledError and its slot takes its
// failure branch like for any failed reply. The bound's timer belongs to the
// reply and goes with it.
void BoundReply(QNetworkReply* reply, int bound_ms);

// True when the reply ended because its bound expired.
bool BoundExpired(const QNetworkReply* reply);
