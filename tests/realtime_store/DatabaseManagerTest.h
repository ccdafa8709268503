#pragma once

#include <QObject>

// Every operation of the store through its signals, run on its thread, with
// the results delivered back to this one.
class DatabaseManagerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void StoredNoticeComesBackWhole();
    void PagesNoticesNewestFirst_data();
    void PagesNoticesNewestFirst();
    void PagesSplitNoticesOfOneInstant();
    void PageIsFoundThroughTheIndex();
    void CountsUnreadPerUser();
    void KeepsCircleCountsPerUser_data();
    void KeepsCircleCountsPerUser();
    void SecondInitialisationKeepsEverything();
    void FailedStatementLeavesLaterOperationsWorking();
    void StoresANoticeOncePerUser();
    void StoresAnEnvelopesNoticesTogether();
    void MemoryStoreKeepsANoticeOnce();
};
