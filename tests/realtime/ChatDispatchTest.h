#pragma once

#include "FakePlatform.h"

#include <QObject>

// Envelopes the chat server pushes: their acknowledgement on the wire, the
// counts and notices that reach the user interface, and what is only logged.
class ChatDispatchTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void DispatchesEnvelopes_data();
    void DispatchesEnvelopes();
    void AcknowledgesBeforeSignals_data();
    void AcknowledgesBeforeSignals();
    void AnswersEnvelopesReadTogetherOnceEachInOrder();
    void ReportsTheEnvelopesOfOneWriteTogether();
    void OnlyLogsWhatItCannotRead_data();
    void OnlyLogsWhatItCannotRead();
    void MasksSecretsInLogLines();
    void EnvelopeLinesFollowTheirCategory();

private:
    vltest::FakePlatform platform_;
};
