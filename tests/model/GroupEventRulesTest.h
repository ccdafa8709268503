#pragma once

#include <QObject>

// The group event rules of the core: the submission's checks and wire
// format, event times in UTC, registration paging, the join of charge
// records and invoices, payment states, the search, the update body and the
// abbreviation.
class GroupEventRulesTest : public QObject {
    Q_OBJECT

private slots:
    void Submission_data();
    void Submission();
    void SubmissionBodies();
    void SubmissionTimesInUtc_data();
    void SubmissionTimesInUtc();
    void PageStrip_data();
    void PageStrip();
    void PageCountAndClamp();
    void PageRows();
    void JoinAndPayment_data();
    void JoinAndPayment();
    void RegistrationTimeIsLocal();
    void KeywordSearch_data();
    void KeywordSearch();
    void RegistrationUpdate();
    void Abbreviation_data();
    void Abbreviation();
};
