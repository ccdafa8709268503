/*
 * Ends a worker's thread from outside it: the quit request is queued behind the worker's pending
 * calls, then the caller blocks until the thread has finished.
 */
#include "WorkerThread.h"

#include <QCoreApplication>
#include <QThread>

// The worker must still exist and live in this thread, and the caller must be on another one. A
// worker living in the caller's thread would get the queued quit only after the wait below, which
// would then never end. Neither object is deleted here; both stay with the caller.
void StopWorkerThread(QObject* worker, QThread* thread)
{
    // With no loop running, the queued quit would stay pending on the worker and end the loop
    // early if the thread were started later.
    if (!thread->isRunning())
        return;
    // Queued calls run in the order they were posted: with A and B already waiting, the worker
    // runs A, then B, then the quit. Calling quit() directly could end the loop before A and B had
    // their turn.
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(
            worker, [thread] { thread->quit(); }, Qt::QueuedConnection);
    else
        thread->quit();
    // There is no time limit, so a long call still queued holds the caller up for as long as it
    // runs. A worker call that itself waits on the calling thread would block both for good.
    thread->wait();
}
