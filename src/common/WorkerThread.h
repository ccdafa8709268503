#pragma once

class QObject;
class QThread;

// Ends the thread of a worker object after the calls already queued to the
// worker, and waits for it. Without the application object queued calls are
// no longer delivered: the thread then ends at once. Nothing when the thread
// does not run.
void StopWorkerThread(QObject* worker, QThread* thread);
