#pragma once

#include "ChatMailbox.h"
#include "FakePlatform.h"

#include <QObject>
#include <QTemporaryDir>

#include <memory>

// The whole road of an envelope the chat server sends again (it went down
// before it read the acknowledgement): the real-time client on the
// platform's mailbox, the main window's circle list, top bar and notice list
// over the real store. Answered again, stored, counted and shown once, also
// when it comes after the client lost what it had in memory.
class ResentEnvelopeRoadTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void StoredCountedAndShownOnce();

private:
    QTemporaryDir journal_dir_;
    std::unique_ptr<vltest::FakePlatform> platform_;
    std::unique_ptr<vltest::ChatMailbox> mailbox_;
};
