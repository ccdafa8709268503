#pragma once

#include <QObject>

// The records that queued signals carry from worker threads to the GUI thread.
class CrossThreadRecordTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void RegisteredNames_data();
    void RegisteredNames();
    void GroupMessagesFromWorkerThread();
    void NoticesFromWorkerThread();
    void BulletAndStateFromWorkerThread();
    void RecordDefaults();
    void NoticeSendDate();
};
