#pragma once

#include <QObject>

// A client killed in the middle of storing notices loses none that it had
// stored, and leaves a file that opens.
class StoreCrashTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void KilledWriterLosesNoStoredNotice();
};
