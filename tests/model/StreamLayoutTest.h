#pragma once

#include <QObject>

// The stream forms of the two records kept in the saved session: exact field
// layout, and round trips through QDataStream and QSettings.
class StreamLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void OrganizationLayout();
    void MemberLayout();
    void RoundTripThroughSettings_data();
    void RoundTripThroughSettings();
    void TruncatedStreamDoesNotCrash();
};
