#pragma once

#include "FakePlatform.h"

#include <QObject>
#include <QString>

// Which certificate authorities the upload host is checked against: the
// system's bundle together with the extra file, never neither.
class TrustTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void ChecksHostAgainstBothBundles_data();
    void ChecksHostAgainstBothBundles();

private:
    vltest::FakePlatform platform_;
    QString other_ca_;  // a CA that signed nothing the platform uses
};
