#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// The pre-posted report manager on its own thread against the local
// platform's storage: the check of a report's pages (what is on disk is
// neither fetched nor made again, a failure answers once after every page,
// a retry fetches only what is missing, a later check replaces an earlier
// one), the failures that must never read as ready, and the processing of
// the user's list after login, which takes no page count from the server
// past the bound of a report document.
class PrepostManagerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void ImagesOnDiskAnswerWithoutARequest();
    void PagePdfsOnDiskAreMadeIntoImages();
    void AFailedDownloadAnswersOnceAndARetryFetchesOnlyWhatIsMissing();
    void FailuresNeverReadAsReady_data();
    void FailuresNeverReadAsReady();
    void ALaterCheckReplacesARunningOne();
    void TheListAfterLoginFetchesTheMissingPages();
    void AReportOfTooManyPagesIsRefused_data();
    void AReportOfTooManyPagesIsRefused();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
