/*
 * Posts chat envelopes through the platform's mailbox, waits for the client's acknowledgement, has
 * the mailbox send them again, and checks that the acknowledgements go up to two while the
 * forwarder's signals carry each item once. Platform, mailbox and client live through all the test
 * functions, so ids are built from round_, which init raises each time. The mailbox's journal lies
 * in a temporary directory, which lets an envelope be sent again even after the platform was
 * killed.
 */
#include "ResentEnvelopeTest.h"

#include "RealtimeTestSupport.h"
#include "common/SignalForwarder.h"
#include "realtime/VLSocketClient.h"

#include <QJsonArray>
#include <QTest>

using namespace realtimetest;

namespace {

constexpr int kUser = 4711;
constexpr int kOther = 5;

}  // namespace

void ResentEnvelopeTest::initTestCase()
{
    QVERIFY(journal_dir_.isValid());
    vltest::FakePlatform::Options options;
    // The platform and the mailbox must be given the same journal path.
    options.chat_mailbox = journal_dir_.filePath(QStringLiteral("mailbox.jsonl"));
    platform_ = std::make_unique<vltest::FakePlatform>(options);
    QVERIFY(StartPlatform(platform_.get()));
    mailbox_ = std::make_unique<vltest::ChatMailbox>(platform_.get(), options.chat_mailbox);
}

void ResentEnvelopeTest::init()
{
    // Qt Test calls init before every data row, not just once per function.
    ++round_;
    VLSocketClient* client = VLSocketClient::instance();
    // Short delays, so that the client is soon back after the restart test kills the server.
    client->SetReconnectDelay(100, 400);
    client->Connect(kUser, "s");
    QTRY_COMPARE_WITH_TIMEOUT(platform_->ConnectedClients(QStringLiteral("/chat")), 1, kWaitMs);
}

void ResentEnvelopeTest::cleanup()
{
    VLSocketClient* client = VLSocketClient::instance();
    client->Disconnect();
    // The client is shared with the test classes that run later, which must not inherit the short
    // delays.
    client->SetReconnectDelay(5000, 25000);
}

void ResentEnvelopeTest::cleanupTestCase()
{
    platform_->Stop();
}

void ResentEnvelopeTest::AnsweredAgainHandledOnce_data()
{
    // Items by the round's ids: activity a in circle 7, comment and like n.
    QTest::addColumn<QJsonArray>("blocks");
    QTest::addColumn<QStringList>("pairs");
    QTest::addColumn<QStringList>("notices");

    // The data function runs once, before the init of its first row, so round_ is still one
    // behind. In a full run it is 0 here and the rows use 1000 to 1004; the next function has
    // round 4 and starts at 4000.
    const int a = 1000 * (round_ + 1);
    QTest::newRow("another user's activity: a count")
        << QJsonArray{Block({Activity(kOther, 7, a)})} << QStringList{QStringLiteral("7:1")} << QStringList{};
    // For a = 1000 the notice is "2 1001 1001 7 5 - 0": a mention has the activity's id as its
    // message id too.
    QTest::newRow("a mention: a count and a notice")
        << QJsonArray{Block({Activity(kOther, 7, a + 1, true)})} << QStringList{QStringLiteral("7:1")}
        << QStringList{QStringLiteral("2 %1 %1 7 5 - 0").arg(a + 1)};
    // No activity, so no count is expected; the notices keep the order of the blocks.
    QTest::newRow("a comment and a like in two blocks: notices")
        << QJsonArray{Block({}, {Comment(kOther, 7, a + 2, a + 3, QStringLiteral("收到"))}),
                      Block({}, {}, {Like(6, 7, a + 2, a + 4)})}
        << QStringList{}
        << QStringList{QStringLiteral("0 %1 %2 7 5 收到 0").arg(a + 3).arg(a + 2),
                       QStringLiteral("1 %1 %2 7 6 - 0").arg(a + 4).arg(a + 2)};
}

void ResentEnvelopeTest::AnsweredAgainHandledOnce()
{
    QFETCH(QJsonArray, blocks);
    QFETCH(QStringList, pairs);
    QFETCH(QStringList, notices);

    // The spies exist before the post, so no signal is missed. Their calls are queued and arrive
    // while the waiting checks below run the event loop.
    QueuedSpy count_spy(SignalForwarder::instance(), &SignalForwarder::ReceiveGroupMessages);
    QueuedSpy notice_spy(SignalForwarder::instance(), &SignalForwarder::NewMessageList);
    const QString id = mailbox_->Post(ChatEnvelope(blocks));
    QVERIFY(!id.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(mailbox_->AcknowledgementsOf(id), 1, kWaitMs);
    QVERIFY(mailbox_->Waiting().isEmpty());
    // Both lists are compared as one, so the wait ends only when counts and notices are all in.
    QTRY_COMPARE_WITH_TIMEOUT(Pairs(count_spy) + Notices(notice_spy), pairs + notices, kWaitMs);

    // Sent again on the same connection: answered, the same items named.
    QCOMPARE(mailbox_->Resend(id), 1);
    QTRY_COMPARE_WITH_TIMEOUT(mailbox_->AcknowledgementsOf(id), 2, kWaitMs);
    // An envelope after it is handled after it: once its count is in,
    // anything of the resent one would be too.
    const int marker = 1000 * round_ + 999;
    QVERIFY(!mailbox_->Post(ChatEnvelope({Block({Activity(kOther, marker, marker)})})).isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(Pairs(count_spy).contains(QStringLiteral("%1:1").arg(marker)), kWaitMs);
    QCOMPARE(Pairs(count_spy), pairs + QStringList{QStringLiteral("%1:1").arg(marker)});
    QCOMPARE(Notices(notice_spy), notices);
}

void ResentEnvelopeTest::AnsweredAgainHandledOnceAfterTheServerRestarted()
{
    QueuedSpy count_spy(SignalForwarder::instance(), &SignalForwarder::ReceiveGroupMessages);
    QueuedSpy notice_spy(SignalForwarder::instance(), &SignalForwarder::NewMessageList);
    const int a = 1000 * round_;
    const QString id = mailbox_->Post(ChatEnvelope(
        {Block({Activity(kOther, 8, a, true)}, {Comment(kOther, 8, a, a + 1, QStringLiteral("好"))})}));
    QTRY_COMPARE_WITH_TIMEOUT(mailbox_->AcknowledgementsOf(id), 1, kWaitMs);
    const QStringList pairs{QStringLiteral("8:1")};
    // One activity with a mention and a comment give one count and two notices, the mention first.
    const QStringList notices{QStringLiteral("2 %1 %1 8 5 - 0").arg(a),
                              QStringLiteral("0 %1 %2 8 5 好 0").arg(a + 1).arg(a)};
    QTRY_COMPARE_WITH_TIMEOUT(Pairs(count_spy) + Notices(notice_spy), pairs + notices, kWaitMs);

    // Killed, as if right after it sent the envelope: the journal has what
    // it had, and the client comes back on a connection of its own.
    platform_->Kill();
    QVERIFY(platform_->Restart());
    // Connect is not called again: the client has to come back by itself, after the delays set in
    // init.
    QTRY_COMPARE_WITH_TIMEOUT(platform_->ConnectedClients(QStringLiteral("/chat")), 1, kWaitMs);
    QCOMPARE(mailbox_->Resend(id), 1);
    QTRY_COMPARE_WITH_TIMEOUT(mailbox_->AcknowledgementsOf(id), 2, kWaitMs);
    // Items the client handled before, beside a new one, in another envelope:
    // only the new one is handed on.
    QVERIFY(!mailbox_
                 ->Post(ChatEnvelope({Block({Activity(kOther, 8, a), Activity(kOther, 9, a + 2)},
                                            {Comment(kOther, 8, a, a + 1, QStringLiteral("好"))})}))
                 .isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(Pairs(count_spy).contains(QStringLiteral("9:1")), kWaitMs);
    // Circle 8 gets no second count although its activity a came in a different envelope, so items
    // are recognised by their own ids and not by the envelope's.
    QCOMPARE(Pairs(count_spy), pairs + QStringList{QStringLiteral("9:1")});
    QCOMPARE(Notices(notice_spy), notices);
}
