#pragma once

#include <QObject>

// The rules of pre-posted reports: which checksums may name a page folder,
// where a page is fetched from, the server's list entry and the report built
// from it.
class PrepostRulesTest : public QObject {
    Q_OBJECT

private slots:
    void DocumentChecksums_data();
    void DocumentChecksums();
    void PageAddresses_data();
    void PageAddresses();
    void ReadsAnEntryAndBuildsItsReport();
    void AnEntryOfOtherTypesReadsAsDefaults();
};
