/*
 * Pushes chat envelopes from a test server to the client singleton and checks what comes out on
 * both sides: the acknowledgements the server records and the signals SignalForwarder emits. One
 * server, platform_, serves the whole class, while init() and cleanup() give every test and data
 * row its own connection and an emptied record. Expected values are compact strings, one per
 * acknowledged item, circle count or notice. The tests about order stop the network thread inside
 * a directly connected slot, look at the server meanwhile from the test thread, and then let it go
 * on.
 */
#include "ChatDispatchTest.h"

#include "LogCapture.h"
#include "NetworkThreadGate.h"
#include "RealtimeTestSupport.h"
#include "common/SignalForwarder.h"
#include "realtime/VLSocketClient.h"

#include <QLoggingCategory>
#include <QTest>
#include <QThread>

#include <memory>

using namespace realtimetest;

namespace {

// The id the client connects with. The literal 4711 in the expected notice and in the receiver
// check below is the same value, so they have to change together.
constexpr int kUser = 4711;

// One acknowledged item as "<type> <mode> <activity> <comment or like id>".
QStringList AckItems(const comproto::MSGSYSACK& ack)
{
    QStringList items;
    for (const comproto::MsgSysAckContent& item : ack.msgcontentlist()) {
        // Both ids stay 0 unless a branch sets them. An activity has no second id, so activity 70
        // of type 210 and mode 40 reads "210 40 70 0".
        qint64 activity = 0;
        qint64 id = 0;
        if (item.has_activity()) {
            activity = item.activity().activityid();
        } else if (item.has_comment()) {
            activity = item.comment().activityid();
            id = item.comment().commentid();
        } else if (item.has_like()) {
            activity = item.like().activityid();
            id = item.like().likeid();
        }
        items.append(QStringLiteral("%1 %2 %3 %4").arg(item.type()).arg(item.mode()).arg(activity).arg(id));
    }
    return items;
}

// Works on its own copy and swaps the circle key for an empty friend key. All other fields stay,
// so a difference in handling can only come from that key.
QJsonObject AsFriendItem(QJsonObject item)
{
    item.remove(QStringLiteral("fandomInfo"));
    item.insert(QStringLiteral("friendInfo"), QJsonObject());
    return item;
}

}  // namespace

// A failure here makes Qt Test skip the test functions, so none of them runs without a server.
void ChatDispatchTest::initTestCase()
{
    QVERIFY(StartPlatform(&platform_));
}

// Qt Test calls this before each data row too, so rows cannot see each other's envelopes.
void ChatDispatchTest::init()
{
    // The connection of the test before is gone from the server, so what it
    // sent is recorded and cleared here: the record holds this test's alone.
    QTRY_COMPARE_WITH_TIMEOUT(platform_.ConnectedClients(QStringLiteral("/chat")), 0, kConnectWaitMs);
    platform_.Reset();
    // The connection comes up asynchronously. The history pull is the client's first envelope on
    // it, so waiting for that shows there is a peer to push to before the test body starts.
    VLSocketClient::instance()->Connect(kUser, "s");
    QTRY_VERIFY_WITH_TIMEOUT(!ChatEnvelopes(platform_).isEmpty(), kConnectWaitMs);
    QCOMPARE(ChatEnvelopes(platform_).size(), 1);
    QVERIFY(IsPullHistory(ChatEnvelopes(platform_).first()));
}

// Runs after a failed test as well. The wait for zero clients in the next init() depends on this
// disconnect.
void ChatDispatchTest::cleanup()
{
    VLSocketClient::instance()->Disconnect();
}

void ChatDispatchTest::cleanupTestCase()
{
    platform_.Stop();
}

// A pair reads "<circle>:<count>". A notice starts with message type, own id, activity, circle and
// user, and shows "-" where there is no text: like 12 by user 6 on activity 70 in circle 7 begins
// "1 12 70 7 6 -".
void ChatDispatchTest::DispatchesEnvelopes_data()
{
    QTest::addColumn<QJsonArray>("blocks");
    QTest::addColumn<QList<QStringList>>("acks");  // per block
    QTest::addColumn<QStringList>("pairs");
    QTest::addColumn<QStringList>("notices");

    // The empty block still gets its own acknowledgement, with no items in it, hence the second,
    // empty list.
    QTest::newRow("another user's activity, then an empty block")
        << QJsonArray{Block({Activity(5, 7, 70)}), QJsonObject()}
        << QList<QStringList>{{QStringLiteral("210 40 70 0")}, {}} << QStringList{QStringLiteral("7:1")}
        << QStringList{};
    // The user's own activity is acknowledged but not counted as new, so there is no pair. The
    // mention in it still produces a notice of type 2.
    QTest::newRow("own activity that mentions the user")
        << QJsonArray{Block({Activity(kUser, 7, 71, true)})}
        << QList<QStringList>{{QStringLiteral("210 40 71 0")}} << QStringList{}
        << QStringList{QStringLiteral("2 71 71 7 4711 - 0")};
    // Each activity keeps its own pair: the result is "9:1" three times, not one "9:3".
    QTest::newRow("three activities of one circle")
        << QJsonArray{Block({Activity(5, 9, 1), Activity(6, 9, 2), Activity(5, 9, 3)})}
        << QList<QStringList>{{QStringLiteral("210 40 1 0"), QStringLiteral("210 40 2 0"),
                               QStringLiteral("210 40 3 0")}}
        << QStringList{QStringLiteral("9:1"), QStringLiteral("9:1"), QStringLiteral("9:1")} << QStringList{};
    // The acknowledgement has to return the full 64-bit ids, while the notices carry the low 32
    // bits: 4294967297 - 4294967296 = 1 for the comment, and 4294967366 - 4294967296 = 70 for the
    // liked activity.
    QTest::newRow("comment and like, ids beyond 32 bits")
        << QJsonArray{Block({}, {Comment(5, 7, 70, 4294967297LL, QString::fromUtf8("好文"))},
                            {Like(6, 7, 4294967366LL, 12)})}
        << QList<QStringList>{{QStringLiteral("220 40 70 4294967297"),
                               QStringLiteral("230 40 4294967366 12")}}
        << QStringList{}
        << QStringList{QString::fromUtf8("0 1 70 7 5 好文 0"), QStringLiteral("1 12 70 7 6 - 0")};
    // The expected value is one empty list, not an empty outer list: the block is acknowledged,
    // but none of its three items is named.
    QTest::newRow("friend items are neither answered nor shown")
        << QJsonArray{Block({AsFriendItem(Activity(5, 7, 70))},
                            {AsFriendItem(Comment(5, 7, 70, 1, QStringLiteral("x")))},
                            {AsFriendItem(Like(5, 7, 70, 2))})}
        << QList<QStringList>{{}} << QStringList{} << QStringList{};
}

void ChatDispatchTest::DispatchesEnvelopes()
{
    QFETCH(QJsonArray, blocks);
    QFETCH(QList<QStringList>, acks);
    QFETCH(QStringList, pairs);
    QFETCH(QStringList, notices);

    // Both spies are attached before the push, so no signal of the envelope can be missed.
    QueuedSpy count_spy(SignalForwarder::instance(), &SignalForwarder::ReceiveGroupMessages);
    QueuedSpy notice_spy(SignalForwarder::instance(), &SignalForwarder::NewMessageList);
    // Taken before the push and compared with >=, since the client runs in this process on the
    // same clock and may answer within the same millisecond.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    QVERIFY(platform_.PushMessage(QStringLiteral("/chat"), QStringLiteral("comproto.ZEPMSG"),
                                  ChatEnvelope(blocks)));

    QTRY_COMPARE_WITH_TIMEOUT(Acknowledgements(platform_).size(), 1, kWaitMs);
    const comproto::ZEPMSG reply = Acknowledgements(platform_).first();
    QCOMPARE(reply.type(), comproto::C2S);
    QCOMPARE(reply.version(), std::string("0.7"));  // the received envelope's
    QCOMPARE(reply.pri(), comproto::HIGH);
    QCOMPARE(reply.receiverid(), 4711);
    QVERIFY(reply.whencreated() >= before);
    QCOMPARE(reply.whensent(), reply.whencreated());
    // One reply covers the whole envelope. It holds one content per received block, in the same
    // order, each with a single acknowledgement that shares the reply's creation time.
    QCOMPARE(reply.zepmsgcontent_size(), acks.size());
    for (int i = 0; i < acks.size(); ++i) {
        QCOMPARE(reply.zepmsgcontent(i).msgsysacklist_size(), 1);
        const comproto::MSGSYSACK& ack = reply.zepmsgcontent(i).msgsysacklist(0);
        QCOMPARE(ack.whencreated(), reply.whencreated());
        QCOMPARE(AckItems(ack), acks.at(i));
    }

    // Only expected signals can be waited for. That the others stay away is shown by the second
    // envelope below.
    if (!pairs.isEmpty())
        QTRY_VERIFY_WITH_TIMEOUT(!count_spy.isEmpty(), kWaitMs);
    if (!notices.isEmpty())
        QTRY_VERIFY_WITH_TIMEOUT(!notice_spy.isEmpty(), kWaitMs);
    // A second envelope shows the first produced no further signal.
    QVERIFY(platform_.PushMessage(QStringLiteral("/chat"), QStringLiteral("comproto.ZEPMSG"),
                                  ChatEnvelope({Block({Activity(5, 99, 99)})})));
    // No data row uses circle 99, so its pair marks the point where everything from the first
    // envelope has been delivered.
    QTRY_VERIFY_WITH_TIMEOUT(Pairs(count_spy).contains(QStringLiteral("99:1")), kWaitMs);
    QCOMPARE(Pairs(count_spy), pairs + QStringList{QStringLiteral("99:1")});
    // Counts signals, not pairs: three activities give three pairs in one signal, and the second
    // envelope adds one more signal. A row without pairs leaves just that last one.
    QCOMPARE(count_spy.size(), pairs.isEmpty() ? 1 : 2);
    QCOMPARE(Notices(notice_spy), notices);
    QCOMPARE(notice_spy.size(), notices.isEmpty() ? 0 : 1);
}

// Both envelopes lead to a notice, which the test waits for at its end. The activity mentions the
// user, so it raises both signals; the like raises the notice signal alone, which is then the
// first.
void ChatDispatchTest::AcknowledgesBeforeSignals_data()
{
    QTest::addColumn<QJsonArray>("blocks");
    QTest::addColumn<bool>("counts");  // which signal comes first
    QTest::newRow("counts") << QJsonArray{Block({Activity(5, 7, 70, true)})} << true;
    QTest::newRow("notices only") << QJsonArray{Block({}, {}, {Like(5, 7, 70, 3)})} << false;
}

void ChatDispatchTest::AcknowledgesBeforeSignals()
{
    QFETCH(QJsonArray, blocks);
    QFETCH(bool, counts);

    // The first signal of the envelope holds the network thread until the
    // server has the acknowledgement: an answer sent after the signal could
    // never arrive meanwhile.
    NetworkThreadGate gate;
    // Takes no arguments, so the same slot fits both signals, whose parameter types differ.
    const auto hold = [holder = gate.Holder()] { holder(1); };
    // The direct connection is essential: it runs the slot in the emitting thread. With the
    // default type, a signal from another thread would be queued to this object's thread, and the
    // network thread would carry on.
    gate.Keep(counts ? connect(SignalForwarder::instance(), &SignalForwarder::ReceiveGroupMessages, this,
                               hold, Qt::DirectConnection)
                     : connect(SignalForwarder::instance(), &SignalForwarder::NewMessageList, this, hold,
                               Qt::DirectConnection));
    QueuedSpy notice_spy(SignalForwarder::instance(), &SignalForwarder::NewMessageList);

    QVERIFY(platform_.PushMessage(QStringLiteral("/chat"), QStringLiteral("comproto.ZEPMSG"),
                                  ChatEnvelope(blocks)));
    // Once the gate is reached the network thread stands still inside the signal, so an
    // acknowledgement that shows up now must have been sent before it.
    QTRY_COMPARE_WITH_TIMEOUT(gate.Reached(), 1, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(Acknowledgements(platform_).size(), 1, kWaitMs);
    gate.Release(1);

    // The proof holds only if the stopped thread is not the one waiting here.
    QVERIFY(gate.HeldThread() != QThread::currentThread());
    // Counts come before notices; the notices still arrive.
    QTRY_COMPARE_WITH_TIMEOUT(notice_spy.size(), 1, kWaitMs);
}

void ChatDispatchTest::AnswersEnvelopesReadTogetherOnceEachInOrder()
{
    // The network thread is held in the first envelope's report while more
    // arrive, so that the client reads them in one go: each is answered once,
    // the answers and the reports keep the envelopes' order, and when the
    // last report is made the server already has every answer.
    constexpr int kCount = 20;
    // Circle and activity share the id 500 + index, so ids 500 to 519 tell which envelope a pair
    // came from.
    constexpr int kFirst = 500;
    NetworkThreadGate gate;
    gate.Keep(connect(
        SignalForwarder::instance(), &SignalForwarder::ReceiveGroupMessages, this,
        [holder = gate.Holder()](const QVector<VLGroupMessagePair>& pairs) {
            // The client may spread the later envelopes over one or several reports. The second
            // hold therefore looks at the last pair, 519, and not at a fixed number of signals.
            if (pairs.first().group_id == kFirst)
                holder(1);
            else if (pairs.last().group_id == kFirst + kCount - 1)
                holder(2);
        },
        Qt::DirectConnection));
    QueuedSpy count_spy(SignalForwarder::instance(), &SignalForwarder::ReceiveGroupMessages);
    QueuedSpy notice_spy(SignalForwarder::instance(), &SignalForwarder::NewMessageList);

    // Index 3 sends activity 503 in circle 503 by user 5 and like 4 on it by user 6, so each
    // envelope yields one pair and one notice.
    const auto push = [this](int index) {
        return platform_.PushMessage(
            QStringLiteral("/chat"), QStringLiteral("comproto.ZEPMSG"),
            ChatEnvelope({Block({Activity(5, kFirst + index, kFirst + index)}, {},
                                {Like(6, kFirst + index, kFirst + index, index + 1)})}));
    };
    QVERIFY(push(0));
    // The others must not be pushed before the thread is held, or the client could read them one
    // at a time.
    QTRY_COMPARE_WITH_TIMEOUT(gate.Reached(), 1, kWaitMs);
    for (int index = 1; index < kCount; ++index)
        QVERIFY(push(index));
    gate.Release(1);
    QTRY_COMPARE_WITH_TIMEOUT(gate.Reached(), 2, kWaitMs);
    // Held in the last report, the server still gets every answer.
    QTRY_COMPARE_WITH_TIMEOUT(Acknowledgements(platform_).size(), kCount, kWaitMs);
    gate.Release(2);

    QStringList expected_acks;
    QStringList expected_pairs;
    QStringList expected_notices;
    for (int index = 0; index < kCount; ++index) {
        const int id = kFirst + index;
        // Two items per envelope, the activity before the like: index 3 expects "210 40 503 0" and
        // then "230 40 503 4".
        expected_acks << QStringLiteral("210 40 %1 0").arg(id)
                      << QStringLiteral("230 40 %1 %2").arg(id).arg(index + 1);
        expected_pairs << QStringLiteral("%1:1").arg(id);
        // %2 is used twice because activity and circle have the same id: index 3 gives "1 4 503
        // 503 6 - 0".
        expected_notices << QStringLiteral("1 %1 %2 %2 6 - 0").arg(index + 1).arg(id);
    }
    QTRY_COMPARE_WITH_TIMEOUT(Notices(notice_spy).size(), kCount, kWaitMs);
    QStringList acks;
    // Joins the items of all answers in the order received, so a repeated, lost or swapped answer
    // changes the list. Content 0 is enough, as each envelope has one block.
    for (const comproto::ZEPMSG& ack : Acknowledgements(platform_))
        acks << AckItems(ack.zepmsgcontent(0).msgsysacklist(0));
    QCOMPARE(acks, expected_acks);
    QCOMPARE(Pairs(count_spy), expected_pairs);
    QCOMPARE(Notices(notice_spy), expected_notices);
    // Counts and notices come in pairs of signals, the counts first.
    QCOMPARE(count_spy.size(), notice_spy.size());
}

void ChatDispatchTest::ReportsTheEnvelopesOfOneWriteTogether()
{
    // Held in the report of one envelope while the server sends nineteen in
    // one go, the client reads them together, answers them in one write and
    // reports them in one signal, which the store takes in one transaction.
    constexpr int kLikes = 19;
    constexpr qint64 kFirstLike = 900;
    NetworkThreadGate gate;
    gate.Keep(connect(
        SignalForwarder::instance(), &SignalForwarder::NewMessageList, this,
        [holder = gate.Holder()](const QVector<VLNoticeMessage>& notices) {
            // Type 2 is the mention in the envelope pushed first. The likes that follow are of
            // type 1, so their report passes without being held.
            if (notices.first().message_type == 2)
                holder(1);
        },
        Qt::DirectConnection));
    QueuedSpy notice_spy(SignalForwarder::instance(), &SignalForwarder::NewMessageList);
    QVERIFY(platform_.PushMessage(QStringLiteral("/chat"), QStringLiteral("comproto.ZEPMSG"),
                                  ChatEnvelope({Block({Activity(5, 7, 70, true)})})));
    QTRY_COMPARE_WITH_TIMEOUT(gate.Reached(), 1, kWaitMs);
    platform_.Control(QStringLiteral("POST"), QStringLiteral("/events/flood"),
                      QJsonObject{{QStringLiteral("per_second"), 100000},
                                  {QStringLiteral("count"), kLikes},
                                  {QStringLiteral("first_id"), kFirstLike},
                                  {QStringLiteral("receiver"), kUser}});
    // Releasing the gate before all nineteen have been sent could let the client read only some of
    // them and split the report, which would break the count of two signals below.
    QTRY_COMPARE_WITH_TIMEOUT(platform_.Control(QStringLiteral("GET"), QStringLiteral("/events/flood"))
                                  .toObject()
                                  .value(QStringLiteral("emitted"))
                                  .toInt(),
                              kLikes, kWaitMs);
    gate.Release(1);
    // One signal for the mention that was held, one for all nineteen likes.
    QTRY_COMPARE_WITH_TIMEOUT(notice_spy.size(), 2, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(platform_.Control(QStringLiteral("GET"), QStringLiteral("/events/flood"))
                                  .toObject()
                                  .value(QStringLiteral("acked"))
                                  .toInt(),
                              kLikes, kWaitMs);
    platform_.Control(QStringLiteral("DELETE"), QStringLiteral("/events/flood"));
    const QStringList notices = Notices(notice_spy);
    QCOMPARE(notices.size(), 1 + kLikes);
    // Entry 0 is the mention, so the likes start at entry 1 with id 900 and end at entry 19 with
    // id 918, in the order sent.
    for (int i = 0; i < kLikes; ++i)
        QCOMPARE(notices.at(1 + i), QStringLiteral("1 %1 70 7 5 - 0").arg(kFirstLike + i));
    // The wait ends early only if a third signal arrives, which fails the test; otherwise it costs
    // the full 300 ms.
    QVERIFY(!QTest::qWaitFor([&] { return notice_spy.size() > 2; }, 300));
}

// A row holds just the payload part of the push request; the test adds the namespace.
void ChatDispatchTest::OnlyLogsWhatItCannotRead_data()
{
    QTest::addColumn<QJsonObject>("push");
    QTest::newRow("truncated envelope") << QJsonObject{
        {QStringLiteral("binary_base64"), QString::fromLatin1(QByteArray("\x0a\xff\x01", 3).toBase64())}};
    QTest::newRow("text instead of bytes") << QJsonObject{
        {QStringLiteral("args"), QJsonArray{QJsonObject{{QStringLiteral("json"), QStringLiteral("x")}}}}};
    QTest::newRow("no argument") << QJsonObject{{QStringLiteral("args"), QJsonArray()}};
}

// Silence cannot be waited for, so a readable envelope is sent after the bad payload, and its
// count and answer must be the only ones.
void ChatDispatchTest::OnlyLogsWhatItCannotRead()
{
    QFETCH(QJsonObject, push);
    QueuedSpy count_spy(SignalForwarder::instance(), &SignalForwarder::ReceiveGroupMessages);
    QueuedSpy notice_spy(SignalForwarder::instance(), &SignalForwarder::NewMessageList);

    push.insert(QStringLiteral("nsp"), QStringLiteral("/chat"));
    QVERIFY(!platform_.Control(QStringLiteral("POST"), QStringLiteral("/events/push"), push).isUndefined());
    // The next envelope is answered alone, on the same connection.
    QVERIFY(platform_.PushMessage(QStringLiteral("/chat"), QStringLiteral("comproto.ZEPMSG"),
                                  ChatEnvelope({Block({Activity(5, 8, 80)})})));
    QTRY_COMPARE_WITH_TIMEOUT(count_spy.size(), 1, kWaitMs);
    // The answer left before the count; the server may read it a little later.
    QTRY_COMPARE_WITH_TIMEOUT(Acknowledgements(platform_).size(), 1, kWaitMs);
    // An answer to the bad payload would come first in the record, so finding activity 80 there
    // rules it out.
    QCOMPARE(AckItems(Acknowledgements(platform_).first().zepmsgcontent(0).msgsysacklist(0)),
             QStringList{QStringLiteral("210 40 80 0")});
    QCOMPARE(notice_spy.size(), 0);
    // The record was cleared before this test connected, so a single handshake means the client
    // did not reconnect after the bad payload.
    QCOMPARE(platform_.Handshakes(QStringLiteral("/chat")).size(), 1);
}

void ChatDispatchTest::MasksSecretsInLogLines()
{
    QJsonObject logout{{QStringLiteral("type"), QStringLiteral("PULLHISTORY")},
                       {QStringLiteral("logoutContent"),
                        QJsonObject{{QStringLiteral("deviceToken"), QStringLiteral("device-token-3141")},
                                    {QStringLiteral("session"), QStringLiteral("session-value-2718")}}}};
    // Held by pointer so that capturing can end before the checks, once the lines are copied.
    auto capture = std::make_unique<vltest::LogCapture>();
    QVERIFY(platform_.PushMessage(
        QStringLiteral("/chat"), QStringLiteral("comproto.ZEPMSG"),
        ChatEnvelope({QJsonObject{{QStringLiteral("msgSysList"), QJsonArray{logout}}}})));
    QTRY_COMPARE_WITH_TIMEOUT(Acknowledgements(platform_).size(), 1, kWaitMs);
    const QStringList lines = capture->Lines();
    capture.reset();

    QString line;
    // Without a matching line the string stays empty and the first check below fails, so a missing
    // log line cannot pass as a masked one.
    for (const QString& l : lines) {
        if (l.startsWith(QLatin1String("[chat socket event]: ")))
            line = l;
    }
    // The field name must still be there: it shows that the logout content was written and only
    // its values were replaced.
    QVERIFY2(line.contains(QLatin1String("logoutContent")), qPrintable(line));
    QVERIFY2(line.contains(QLatin1String("***")), qPrintable(line));
    QVERIFY(!line.contains(QLatin1String("device-token-3141")));
    QVERIFY(!line.contains(QLatin1String("session-value-2718")));
    // The session value is looked for in every captured line, not just in the one for the
    // envelope.
    for (const QString& l : lines)
        QVERIFY2(!l.contains(QLatin1String("session-value-2718")), qPrintable(l));
}

void ChatDispatchTest::EnvelopeLinesFollowTheirCategory()
{
    // An envelope's text form is a debug line of "vl.realtime": with that
    // level off it is not written, while a payload that does not parse still
    // warns.
    QLoggingCategory::setFilterRules(QStringLiteral("vl.realtime.debug=false"));
    auto capture = std::make_unique<vltest::LogCapture>();
    const QJsonObject truncated{
        {QStringLiteral("nsp"), QStringLiteral("/chat")},
        {QStringLiteral("binary_base64"), QString::fromLatin1(QByteArray("\x0a\xff\x01", 3).toBase64())}};
    QVERIFY(
        !platform_.Control(QStringLiteral("POST"), QStringLiteral("/events/push"), truncated).isUndefined());
    // A readable envelope has to follow, or the absence of its text form would prove nothing. Its
    // acknowledgement also tells when to collect the lines.
    QVERIFY(platform_.PushMessage(QStringLiteral("/chat"), QStringLiteral("comproto.ZEPMSG"),
                                  ChatEnvelope({Block({Activity(5, 8, 80)})})));
    QTRY_COMPARE_WITH_TIMEOUT(Acknowledgements(platform_).size(), 1, kWaitMs);
    const QStringList lines = capture->Lines();
    capture.reset();
    // Filter rules apply to the whole process, so they are put back before the checks on the
    // lines, which leave the test at once when they fail.
    QLoggingCategory::setFilterRules(QString());

    // Compares whole lines, so the warning must consist of exactly this text.
    QVERIFY2(lines.contains(QStringLiteral("chat socket消息失败")),
             qPrintable(lines.join(QLatin1Char('\n'))));
    for (const QString& line : lines)
        QVERIFY2(!line.startsWith(QLatin1String("[chat socket event]")), qPrintable(line));
}
