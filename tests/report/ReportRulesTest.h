/*
 * Declares a Qt Test class whose private slots the runner calls in turn; a slot ending in _data
 * fills the rows for the slot of the same name without that ending.
 */
#pragma once

#include <QObject>

// The plain rules of a live report, table by table.
class ReportRulesTest : public QObject {
    Q_OBJECT

private slots:
    void GradesPingOutput_data();
    void GradesPingOutput();
    void TrustsOnlyStreamingAddresses_data();
    void TrustsOnlyStreamingAddresses();
    void BuildsThePushCommandWithTheAddressMasked();
    void MasksTheAddressInWhatFfmpegPrints();
    void RestartPauseGrowsAndResets_data();
    void RestartPauseGrowsAndResets();
    void ChoosesTheFirstUsableAudioInput();
    void BulletRowsRecycle_data();
    void BulletRowsRecycle();
    void PageTicketsLandInTheirSlots();
};
