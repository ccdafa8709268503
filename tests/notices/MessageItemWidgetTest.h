#pragma once

#include <QObject>

// The notice row: what it shows of the notice, the display caches it reads
// and refreshes from the server (written only when a value changed), its
// answers to failures, and the read mark that a click clears once.
class MessageItemWidgetTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void ShowsWhatTheSenderDid_data();
    void ShowsWhatTheSenderDid();
    void TimeIsLocalOnce_data();
    void TimeIsLocalOnce();
    void ActivityLine_data();
    void ActivityLine();
    void CachesFillAndServeTheNextRow();
    void CachesStayEncryptedAndEndWithTheSession();
    void FailuresKeepTheCaches_data();
    void FailuresKeepTheCaches();
    void FailedRowsWithNothingCachedKeepTheirOwnTexts();
    void FailingRowsTellOnce();
    void ClickClearsTheMarkOnce_data();
    void ClickClearsTheMarkOnce();
    void AsksTheServer_data();
    void AsksTheServer();
};
