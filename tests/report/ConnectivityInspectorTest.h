#pragma once

#include <QObject>

// The inspector against a fake ping that prints the reply times of a table,
// shown by the report control panel's connectivity icon.
class ConnectivityInspectorTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void GradesWhatPingPrints_data();
    void GradesWhatPingPrints();
    void StopsThePing();
};
