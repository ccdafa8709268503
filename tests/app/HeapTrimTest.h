#pragma once

#include <QObject>

// The heap trimmer gives back to the system what was freed in bulk, and only
// when there is something to give; a trim asked for at once (once a window
// has drawn its lists) gives it back without waiting for the minute.
class HeapTrimTest : public QObject {
    Q_OBJECT
private slots:
    void ReturnsMemoryFreedInBulk();
    void LeavesSmallOrReusedFreeMemoryAlone();
    void TrimNowIsEveryTrimmersLastTrim();
    void TrimsOnceTheWindowIsDrawn();
};
