#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

class CardOwner;

// The upload card as the composer uses it, against the local platform: the
// ticket request, the upload with progress, every end state, retry, cancel
// and deletion while its work is still under way.
class FileProcessFormTest : public QObject {
    Q_OBJECT

public:
    FileProcessFormTest();
    ~FileProcessFormTest() override;

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void LaysOutByMode_data();
    void LaysOutByMode();
    void UploadsWithProgress_data();
    void UploadsWithProgress();
    void ShowsFailures_data();
    void ShowsFailures();
    void RetryRestoresTheCard();
    void AsksBeforeCancelling_data();
    void AsksBeforeCancelling();
    void CancelledCardEndsSilently_data();
    void CancelledCardEndsSilently();
    void DeletedCardOutlivesItsWork_data();
    void DeletedCardOutlivesItsWork();
    void UnreadableFileAsksForNothing();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
    std::unique_ptr<CardOwner> owner_;
};
