#pragma once

class QNetworkAccessManager;

// Deletes the replies of `manager` still in flight, as the process is about to
// end: no finished() follows. Done while the manager's own network thread
// runs, that thread lets go of their requests; left to the manager's
// destruction after main, the thread may stop before it hears of them and
// keep them for good.
void EndRepliesInFlight(QNetworkAccessManager* manager);
