#pragma once

#include "FakePlatform.h"

#include <QObject>

// Buffer and block uploads against the local upload host: what arrives, what
// the callbacks see, the host's codes, zones and the HTTPS-only rule.
class TransferTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void StoresBuffer_data();
    void StoresBuffer();
    void StoresFileInBlocks_data();
    void StoresFileInBlocks();
    void ExistingKeyAnswers614_data();
    void ExistingKeyAnswers614();
    void ReportsHostErrors_data();
    void ReportsHostErrors();
    void RefusesUnconfirmedChunks_data();
    void RefusesUnconfirmedChunks();
    void ZonesGoToTheirHosts_data();
    void ZonesGoToTheirHosts();
    void ThreadsKeepTheirOwnZone();
    void SendsNothingInTheClear_data();
    void SendsNothingInTheClear();
    void LockedFileIsNotRead_data();
    void LockedFileIsNotRead();
    void SilentHostEndsTheCall();

private:
    void SetAllZoneHosts(const QString& host);

    vltest::FakePlatform platform_;
};
