#pragma once

#include <QObject>

// The background upload of a posted activity's images against the local
// platform's upload host: local pictures, publishing, failures and retries.
class UploadWorkTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void CutsCentredSquares_data();
    void CutsCentredSquares();
    void StoresPublishesAndForgets();
    void RetriesAFailedImageWithStoredOnesCounted();
    void RetriesAFailedPublish();
    void OneEndKeepsAnotherWorksPictures();
    void MismatchedTicketsFailWithoutReadingOutOfRange();
    void RetryWithoutWorkDoesNothing();
};
