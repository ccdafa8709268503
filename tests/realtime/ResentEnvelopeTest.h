#pragma once

#include "ChatMailbox.h"
#include "FakePlatform.h"

#include <QObject>
#include <QTemporaryDir>

#include <memory>

// An envelope the chat server sends again, as it does when it went down
// before it read the acknowledgement: answered again, handed on once. The
// platform's mailbox is told to send it again, on the same connection and
// after the platform was killed and restarted.
class ResentEnvelopeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void AnsweredAgainHandledOnce_data();
    void AnsweredAgainHandledOnce();
    void AnsweredAgainHandledOnceAfterTheServerRestarted();

private:
    QTemporaryDir journal_dir_;
    std::unique_ptr<vltest::FakePlatform> platform_;
    std::unique_ptr<vltest::ChatMailbox> mailbox_;
    // Ids of items and envelopes not used before: the journal outlives the
    // test functions.
    int round_ = 0;
};
