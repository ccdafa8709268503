/*
 * Declares the slots that Qt Test finds by name and runs; a _data slot must keep the name of its
 * test plus that suffix, or its rows never reach the test.
 */
#pragma once

#include <QObject>

// What the client builds for and reads from the classroom channel.
class ClassroomRulesTest : public QObject {
    Q_OBJECT

private slots:
    void ReportContext();
    void ReportFileSizeKeepsLow32Bits_data();
    void ReportFileSizeKeepsLow32Bits();
    void OutgoingEnvelope_data();
    void OutgoingEnvelope();
    void AudienceQueryParamsText_data();
    void AudienceQueryParamsText();
    void AudienceCountAnswer_data();
    void AudienceCountAnswer();
    void BulletSendingText_data();
    void BulletSendingText();
    void BulletReading_data();
    void BulletReading();
    void ReceivedEnvelopeWalkOrder();
};
