/*
 * Takes the client's "/edu" and "/chat" connections through their life: opening, loss, server
 * restart, change of user and the end of the process. The server's side is read from the fake
 * platform's records of handshakes, envelopes and connected clients, the client's side from spies
 * on its signals. Since both change asynchronously, the tests wait for a state to be reached; to
 * show that nothing surplus came, they send a later message on the same connection and count once
 * its effect is in. Tests share the platform and the client singleton, so init() and cleanup()
 * restore the starting point around each one.
 */
#include "ConnectionTest.h"

#include "RealtimeTestSupport.h"
#include "common/SignalForwarder.h"
#include "realtime/VLSocketClient.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace realtimetest;

namespace {

// Converts the first argument of each recorded call to a plain number, in order of arrival, so
// that whole sequences can be compared and printed.
QList<int> States(const QueuedSpy& spy)
{
    QList<int> states;
    for (const QList<QVariant>& call : spy)
        states.append(call.at(0).value<VLSocketClientConnectState>());
    return states;
}

// An index past the end gives an empty string, because each JSON step falls back to an empty
// value. The caller's comparison then fails with a message instead of the test crashing.
QString HandshakeUrl(const vltest::FakePlatform& platform, const QString& nsp, int index)
{
    return platform.Control(QStringLiteral("GET"), QStringLiteral("/handshakes?nsp=") + nsp)
        .toArray()
        .at(index)
        .toObject()
        .value(QStringLiteral("url"))
        .toString();
}

}  // namespace

void ConnectionTest::initTestCase()
{
    QVERIFY(StartPlatform(&platform_));
}

void ConnectionTest::init()
{
    // The restart test stops the platform and may fail before starting it again; without this,
    // every later test would fail with it.
    if (!platform_.IsRunning())
        QVERIFY(platform_.Restart());
    platform_.Reset();
    // Short delays let several retries fit into one kWaitMs, which the restart test relies on when
    // it waits for three of them.
    VLSocketClient::instance()->SetReconnectDelay(50, 200);
}

void ConnectionTest::cleanup()
{
    // Done here because a failed check leaves a test function early, and the singleton would carry
    // its open connections into the next test.
    VLSocketClient::instance()->Disconnect();
}

void ConnectionTest::cleanupTestCase()
{
    platform_.Stop();
}

void ConnectionTest::SendsConnectionParameters()
{
    // The session id contains "=" and "/" on purpose: an escaped or split value would not match
    // the cookies expected below.
    VLSocketClient::instance()->Connect(4711, "sess=ABC/1");
    QTRY_COMPARE_WITH_TIMEOUT(platform_.ConnectedClients(QStringLiteral("/edu")), 1, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(platform_.ConnectedClients(QStringLiteral("/chat")), 1, kWaitMs);

    // Both in ascending key order, no ";" at the end; the session id unchanged.
    QCOMPARE(platform_.Handshakes(QStringLiteral("/edu")).value(0).value(QStringLiteral("cookie")),
             QStringLiteral("clienttype=64;clientversion=2.4.0;devicetype=0;lightappid=11;protoversion=0.1;"
                            "role=1;sessionid=sess=ABC/1;userid=4711"));
    // The chat cookie differs from the classroom one in more than a value: clienttype is 8 instead
    // of 64, and lightappid and role are absent. Hence both are spelled out in full.
    QCOMPARE(
        platform_.Handshakes(QStringLiteral("/chat")).value(0).value(QStringLiteral("cookie")),
        QStringLiteral("clienttype=8;clientversion=2.4.0;devicetype=0;protoversion=0.1;sessionid=sess=ABC/1;"
                       "userid=4711"));

    // No query of the program's own: only what Engine.IO itself needs.
    for (const QString& nsp : {QStringLiteral("/edu"), QStringLiteral("/chat")}) {
        const QJsonObject query = platform_.HandshakeQueries(nsp).value(0);
        // QJsonObject returns its keys sorted, so the order of the parameters in the URL does not
        // matter here.
        QCOMPARE(query.keys(), QStringList({QStringLiteral("EIO"), QStringLiteral("transport")}));
    }
    QVERIFY2(HandshakeUrl(platform_, QStringLiteral("/edu"), 0).startsWith(QLatin1String("/vledu.socket/?")),
             qPrintable(HandshakeUrl(platform_, QStringLiteral("/edu"), 0)));
    QVERIFY2(HandshakeUrl(platform_, QStringLiteral("/chat"), 0).startsWith(QLatin1String("/socket.io/?")),
             qPrintable(HandshakeUrl(platform_, QStringLiteral("/chat"), 0)));
}

void ConnectionTest::PullsHistoryOnEveryOpen()
{
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    VLSocketClient::instance()->Connect(4711, "s");
    QTRY_COMPARE_WITH_TIMEOUT(ChatEnvelopes(platform_).size(), 1, kWaitMs);
    const comproto::ZEPMSG request = ChatEnvelopes(platform_).first();
    QVERIFY(IsPullHistory(request));
    QCOMPARE(request.type(), comproto::C2S);
    QCOMPARE(request.version(), std::string("0.1"));
    QCOMPARE(request.pri(), comproto::IMMEDIATE);
    QVERIFY(request.whencreated() >= before && request.whencreated() <= QDateTime::currentMSecsSinceEpoch());
    QCOMPARE(request.whensent(), request.whencreated());
    QCOMPARE(request.receiverid(), 0);
    // A block with nothing but its type serves as the pattern; equal bytes show that the request
    // fills in no other field.
    comproto::MSGSYS type_only;
    type_only.set_type(comproto::PULLHISTORY);
    QCOMPARE(request.zepmsgcontent(0).msgsyslist(0).SerializeAsString(), type_only.SerializeAsString());

    // A connection the server dropped is made again, and asks again.
    platform_.DropConnections(QStringLiteral("/chat"));
    // The record is not cleared in between, so the request after reconnecting is the second
    // envelope, at index 1.
    QTRY_COMPARE_WITH_TIMEOUT(ChatEnvelopes(platform_).size(), 2, kWaitMs);
    QVERIFY(IsPullHistory(ChatEnvelopes(platform_).at(1)));
    // The classroom connection has no such request.
    QCOMPARE(EduEnvelopes(platform_).size(), 0);
}

void ConnectionTest::ReportsClassroomStateAcrossRestart()
{
    // Created before Connect(), so that the first state cannot be missed. The exact list {2} also
    // shows that a first connection reports no "connecting" beforehand.
    QueuedSpy states(VLSocketClient::instance(), &VLSocketClient::EduClientConnectStateChange);
    VLSocketClient::instance()->Connect(4711, "s");
    QTRY_COMPARE_WITH_TIMEOUT(States(states), QList<int>{2}, kWaitMs);

    platform_.Stop();
    // Closed, then "connecting" at each retry while the server is away.
    QTRY_VERIFY_WITH_TIMEOUT(States(states).count(1) >= 3, kWaitMs);
    QVERIFY(platform_.Restart());
    QTRY_COMPARE_WITH_TIMEOUT(States(states).last(), 2, kWaitMs);

    const QList<int> seen = States(states);
    QCOMPARE(seen.mid(0, 2), QList<int>({2, 0}));
    // With three retries the list is 2, 0, 1, 1, 1, 2. The first two entries are compared above,
    // the loop covers indexes 2 to 4, and the last entry was already awaited as 2.
    for (int i = 2; i < seen.size() - 1; ++i)
        QCOMPARE(seen.at(i), 1);
    // The restarted server got the history request of the new chat connection.
    QTRY_VERIFY_WITH_TIMEOUT(!ChatEnvelopes(platform_).isEmpty(), kWaitMs);
    QVERIFY(IsPullHistory(ChatEnvelopes(platform_).first()));

    // Log-out: nothing more is reported, also not the closing itself.
    states.clear();
    VLSocketClient::instance()->Disconnect();
    // Delivers what is still queued for this thread. Without it, a count of zero could merely mean
    // that a reported state had not arrived yet.
    QCoreApplication::processEvents();
    QCOMPARE(states.size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(platform_.ConnectedClients(QStringLiteral("/edu")), 0, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(platform_.ConnectedClients(QStringLiteral("/chat")), 0, kWaitMs);
}

void ConnectionTest::DisconnectThenConnectServesTheNewUser()
{
    VLSocketClient::instance()->Connect(1, "first-session");
    QTRY_COMPARE_WITH_TIMEOUT(ChatEnvelopes(platform_).size(), 1, kWaitMs);
    VLSocketClient::instance()->Disconnect();
    // Both old connections must be gone before the record is cleared, so that the handshakes read
    // further down can only be those of the second user.
    QTRY_COMPARE_WITH_TIMEOUT(platform_.ConnectedClients(QStringLiteral("/chat")), 0, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(platform_.ConnectedClients(QStringLiteral("/edu")), 0, kWaitMs);

    platform_.Reset();
    // The spies start after the first session has ended and count only what the second one causes.
    QueuedSpy counts(SignalForwarder::instance(), &SignalForwarder::ReceiveGroupMessages);
    QueuedSpy bullets(VLSocketClient::instance(), &VLSocketClient::ReceiveBullet);
    QueuedSpy audience(VLSocketClient::instance(), &VLSocketClient::UpdateUserCount);
    VLSocketClient::instance()->Connect(2, "second-session");
    QTRY_COMPARE_WITH_TIMEOUT(ChatEnvelopes(platform_).size(), 1, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(platform_.ConnectedClients(QStringLiteral("/edu")), 1, kWaitMs);
    for (const QString& nsp : {QStringLiteral("/edu"), QStringLiteral("/chat")}) {
        const QString cookie = platform_.Handshakes(nsp).value(0).value(QStringLiteral("cookie"));
        QVERIFY2(cookie.endsWith(QLatin1String(";sessionid=second-session;userid=2")), qPrintable(cookie));
    }

    // The new user's own activity gives no count, the old user's does; one
    // handler per event: one acknowledgement per envelope. A second envelope
    // comes after the first on the same connection, so when its answer is in,
    // every answer to the first is too.
    QVERIFY(platform_.PushMessage(
        QStringLiteral("/chat"), QStringLiteral("comproto.ZEPMSG"),
        ChatEnvelope({QJsonObject{
            {QStringLiteral("msgActivityList"), QJsonArray{Activity(2, 7, 70), Activity(1, 8, 80)}}}})));
    // Activity(3, 9, 90) stands for user 3, group 9 and activity 90. Neither user of this test
    // made it, so it must give a count, and its id marks the answer being waited for.
    QVERIFY(platform_.PushMessage(
        QStringLiteral("/chat"), QStringLiteral("comproto.ZEPMSG"),
        ChatEnvelope({QJsonObject{{QStringLiteral("msgActivityList"), QJsonArray{Activity(3, 9, 90)}}}})));
    const auto second_answered = [this] {
        for (const comproto::ZEPMSG& ack : Acknowledgements(platform_)) {
            // The list's size is tested before element 0 is read, since reading past the end of a
            // repeated field is not allowed.
            const comproto::MSGSYSACK& block = ack.zepmsgcontent(0).msgsysacklist(0);
            if (block.msgcontentlist_size() == 1 && block.msgcontentlist(0).activity().activityid() == 90)
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(second_answered(), kWaitMs);
    // A handler left over from the first session would answer the envelopes again and raise this
    // number above two.
    QCOMPARE(Acknowledgements(platform_).size(), 2);
    // Acknowledgements at the server say nothing about signals on this thread, so the last count
    // is awaited separately. The test for an empty spy comes first because last() needs an entry.
    QTRY_VERIFY_WITH_TIMEOUT(
        !counts.isEmpty() && counts.last().at(0).value<QVector<VLGroupMessagePair>>().value(0).group_id == 9,
        kWaitMs);
    QCOMPARE(counts.size(), 2);
    // Of the first envelope's activities, group 7 belongs to user 2 and group 8 to user 1. Only
    // group 8 may be left; a client still holding the old user id would report group 7 instead.
    const auto first = counts.at(0).at(0).value<QVector<VLGroupMessagePair>>();
    QCOMPARE(first.size(), 1);
    QCOMPARE(first.first().group_id, 8);

    // The same on the classroom connection: one bullet, then an answer that
    // comes after it.
    eduproto::VLEDUMSG bullet_envelope;
    eduproto::MSGBULLET* bullet = bullet_envelope.add_msgcontent()->add_msgbullet();
    bullet->set_content("hello");
    eduproto::VLEDUMSG answer_envelope;
    // The query has neither parameters nor content, but its type alone is enough for
    // UpdateUserCount to be emitted, which is all the wait below needs.
    eduproto::MSGSYS* sys = answer_envelope.add_msgcontent()->add_msgsys();
    sys->set_type(eduproto::QUERY);
    sys->mutable_query()->set_type(eduproto::SLIDE_INFO);
    std::string bytes;
    QVERIFY(bullet_envelope.SerializeToString(&bytes));
    platform_.PushEvent(QStringLiteral("/edu"), QStringLiteral("vlEduProto"),
                        QByteArray::fromStdString(bytes));
    QVERIFY(answer_envelope.SerializeToString(&bytes));
    platform_.PushEvent(QStringLiteral("/edu"), QStringLiteral("vlEduProto"),
                        QByteArray::fromStdString(bytes));
    QTRY_COMPARE_WITH_TIMEOUT(audience.size(), 1, kWaitMs);
    // The bullet was pushed first on the same connection, so with the audience signal in, a bullet
    // delivered twice would already have been counted.
    QCOMPARE(bullets.size(), 1);
}

// Leaving the process is tested on a separate program, since the client in this one has to live on
// for the test to watch the server.
void ConnectionTest::ExitClosesBothConnections()
{
    // What the server logs from here on.
    const QString log_path = platform_.StateDir() + QStringLiteral("/server.log");
    // The platform's log also holds the disconnects of earlier tests; reading from the present end
    // leaves them out.
    const qint64 log_start = QFileInfo(log_path).size();
    // Opens the file anew at each call, so repeated polling sees lines added since. If it cannot
    // be read, the list is empty and the wait simply goes on.
    const auto disconnects = [&log_path, log_start] {
        QFile log(log_path);
        QList<QByteArray> lines;
        if (!log.open(QIODevice::ReadOnly) || !log.seek(log_start))
            return lines;
        for (const QByteArray& line : log.readAll().split('\n')) {
            if (line.contains("socket disconnected"))
                lines.append(line);
        }
        return lines;
    };

    // The probe reads the settings of this test's sandbox, which name this platform.
    QProcess probe;
    // Passes the probe's error output through to this test's own, where the reason for a bad exit
    // can be read.
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QStringLiteral(REALTIME_EXIT_PROBE), QStringList());
    QVERIFY(probe.waitForStarted(kWaitMs));
    // Both connections must be up before the probe is told to quit, or there would be fewer than
    // two disconnects to find.
    QTRY_COMPARE_WITH_TIMEOUT(platform_.ConnectedClients(QStringLiteral("/edu")), 1, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(platform_.ConnectedClients(QStringLiteral("/chat")), 1, kWaitMs);

    probe.write("quit\n");
    QVERIFY(probe.waitForFinished(kWaitMs));
    // Under LeakSanitizer a leak at exit would show in the exit code.
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    // The exit code means something only after a normal exit, which is why that is compared first.
    QCOMPARE(probe.exitCode(), 0);
    // Each connection left its namespace before the process ended, rather
    // than being cut off with it.
    QTRY_COMPARE_WITH_TIMEOUT(disconnects().size(), 2, kWaitMs);
    // Socket.IO gives this reason when the client itself leaves the namespace; a connection that
    // is merely cut off is logged with a different one.
    for (const QByteArray& line : disconnects())
        QVERIFY2(line.endsWith("client namespace disconnect"), line.constData());
}
