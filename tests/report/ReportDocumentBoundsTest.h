#pragma once

#include "FakePlatform.h"

#include <QObject>

#include <memory>

// Documents made to take the reader's memory and time, chosen in the report
// setting form: each is refused with a text that says why, before any ticket
// is asked for and without leaving a page behind; a cancel during a page
// ends the conversion.
class ReportDocumentBoundsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void HostileDocumentsAreRefused_data();
    void HostileDocumentsAreRefused();
    void CancellingDuringAPageEndsTheConversion();

private:
    std::unique_ptr<vltest::FakePlatform> platform_;
};
