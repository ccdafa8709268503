#pragma once

#include <QObject>

// The heap trimmer gives back to the system what was freed in bulk, and only
// when there is something to give.
class HeapTrimTest : public QObject {
    Q_OBJECT
private slots:
    void ReturnsMemoryFreedInBulk();
    void LeavesSmallOrReusedFreeMemoryAlone();
};
