/*
 * Declares a Qt Test fixture. The test runner finds the private slots through the meta-object: it
 * calls initTestCase before the tests, and each slot ending in _data just before the test of that
 * name, to fill its table of rows.
 */
#pragma once

#include <QObject>
#include <QString>

class MpvObjectTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void NewPlayerReportsFallbacks_data();
    void NewPlayerReportsFallbacks();
    void ReportsConvertWithFallbacks_data();
    void ReportsConvertWithFallbacks();
    void EventsBecomeSignals_data();
    void EventsBecomeSignals();
    void ClipPlaysPausesSeeksMutesStops();
    void ClipPlaysToItsEnd();
    void MissingFileEndsWithLoadFailure();
    void AcceptedAddressesPlay_data();
    void AcceptedAddressesPlay();
    void HttpsPlaysOnlyFromTrustedHosts_data();
    void HttpsPlaysOnlyFromTrustedHosts();
    void TlsTrustsTheSystemBundleAndTheSetting_data();
    void TlsTrustsTheSystemBundleAndTheSetting();
    void RefusedAddressesEndWithoutLoading_data();
    void RefusedAddressesEndWithoutLoading();
    void DestroyingWhilePlayingIsClean_data();
    void DestroyingWhilePlayingIsClean();

private:
    /* A member, because the slots run on one object and a local would not outlive its slot. */
    QString clip_;
};
