#pragma once

#include <QObject>

// The checksum that names a report document's page folder and its upload
// tickets, of a document of hundreds of MiB.
class ReportDocumentChecksumTest : public QObject {
    Q_OBJECT

private slots:
    void ALargeDocumentIsSummedInPieces();
};
