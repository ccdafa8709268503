#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// The process-wide upload helper against the local upload host: zone choice,
// buffer and file uploads, the codes that count as stored, and its log.
class UploadHelperTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void ChoosesZoneFromDomain_data();
    void ChoosesZoneFromDomain();
    void StoresBufferAndFile_data();
    void StoresBufferAndFile();
    void LogsOutcomesWithoutToken_data();
    void LogsOutcomesWithoutToken();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
