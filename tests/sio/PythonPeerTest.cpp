/*
 * Runs a client against a live PythonPeer server and checks both ends: the callbacks gathered in a
 * ListenerLog and what the server reports through its commands. init and cleanup run around each
 * data row, so every row gets a fresh server with nothing recorded. The tests declare the log
 * before the client, which makes the client go first at the end of the scope while its callbacks
 * can still reach the log. The QTRY macros keep the event loop running while they wait.
 */
#include "PythonPeerTest.h"

#include "ListenerLog.h"
#include "RandomBytes.h"
#include "SioLogCapture.h"
#include "TestClient.h"
#include "sio/Client.h"

#include <QTest>

void PythonPeerTest::init()
{
    QVERIFY(peer_.Start());
    // A fresh server serves no namespace, so this has to follow each start.
    peer_.Serve(QStringLiteral("/chat"));
}

void PythonPeerTest::cleanup()
{
    peer_.Stop();
}

std::unique_ptr<sio::client> PythonPeerTest::MakeClient(ListenerLog* log) const
{
    return MakeTestClient(log, peer_.CaFile());
}

void PythonPeerTest::SendsQueryAndCookie_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("space") << "lang"
                           << "zh cn";
    QTest::newRow("plain") << "token"
                           << "abc-DEF_1.2~";
    // Sent raw, these would change the query: & ends the pair, + reads as a space and % starts an
    // escape.
    QTest::newRow("reserved characters, non-ASCII and percent")
        << "token" << QString::fromUtf8("t k&=é/?+%");
    QTest::newRow("plus alone") << "token"
                                << "+";
    // The percent signs have to be encoded themselves; sent as they stand, the text would arrive
    // as a plus and a space.
    QTest::newRow("text that looks percent-encoded") << "token"
                                                     << "%2B%20";
    // A raw # ends the query, and the server would see only "a".
    QTest::newRow("fragment and brackets") << "token"
                                           << "a#b[c]";
    QTest::newRow("reserved characters in the key") << "k+e&y="
                                                    << "v";
}

void PythonPeerTest::SendsQueryAndCookie()
{
    QFETCH(QString, key);
    QFETCH(QString, value);

    ListenerLog log;
    auto client = MakeClient(&log);
    client->Socket(kChat);
    client->Connect(peer_.Origin().toStdString() + "/socket.io/", {{key.toStdString(), value.toStdString()}},
                    {{"cookie", "clienttype=8;sessionid=s e;userid=7"}});
    QTRY_VERIFY_WITH_TIMEOUT(log.Has(QStringLiteral("socket opened /chat")), kWaitMs);
    QCOMPARE(log.Lines(), QStringList({QStringLiteral("opened"), QStringLiteral("socket opened /chat")}));

    const QList<QJsonObject> connects = peer_.Connects(QStringLiteral("/chat"));
    QCOMPARE(connects.size(), 1);
    const QJsonObject query = connects.first().value(QStringLiteral("query")).toObject();
    QCOMPARE(query.value(key).toString(), value);
    QCOMPARE(query.value(QStringLiteral("EIO")).toString(), QStringLiteral("4"));
    QCOMPARE(query.value(QStringLiteral("transport")).toString(), QStringLiteral("websocket"));
    // The pair of this row, EIO and transport, and nothing else.
    QCOMPARE(query.size(), 3);
    // Unlike the query, the cookie arrives as it was given, with the space in "s e" left alone.
    QCOMPARE(connects.first().value(QStringLiteral("cookie")).toString(),
             QStringLiteral("clienttype=8;sessionid=s e;userid=7"));
    QCOMPARE(peer_.Connected(QStringLiteral("/chat")), 1);

    client->Close();
    // There is no wait after Close(), so both closing lines have to be in the log when it returns,
    // the namespace before the connection.
    QCOMPARE(log.Lines(), QStringList({QStringLiteral("opened"), QStringLiteral("socket opened /chat"),
                                       QStringLiteral("socket closed /chat"), QStringLiteral("closed 0")}));
    // The server notices the close in its own time, so its count is polled.
    QTRY_COMPARE_WITH_TIMEOUT(peer_.Connected(QStringLiteral("/chat")), 0, kWaitMs);
}

void PythonPeerTest::CarriesBinaryEventsBothWays_data()
{
    QTest::addColumn<QByteArray>("payload");
    // The explicit length keeps the bytes from the first NUL on.
    QTest::newRow("protobuf-like bytes with NUL and 0xff") << QByteArray("\x08\x01\x00\xff\x12\x00", 6);
    QTest::newRow("empty") << QByteArray();
    // python-socketio takes messages up to 1 MB by default.
    QTest::newRow("half a megabyte") << RandomBytes(512 * 1024);
}

void PythonPeerTest::CarriesBinaryEventsBothWays()
{
    QFETCH(QByteArray, payload);

    ListenerLog log;
    auto client = MakeClient(&log);
    sio::socket* chat = client->Socket(kChat);
    log.Listen(chat, kChatEvent);
    client->Connect(peer_.Origin().toStdString() + "/socket.io/");
    QTRY_VERIFY_WITH_TIMEOUT(log.Has(QStringLiteral("socket opened /chat")), kWaitMs);

    chat->Emit(kChatEvent, {sio::message::Binary(payload.toStdString())});
    QJsonArray events;
    // Each try asks the server again, and the assignment keeps the answer that passed for the
    // checks below.
    QTRY_VERIFY_WITH_TIMEOUT((events = peer_.Events(QStringLiteral("/chat"))).size() == 1, kWaitMs);
    const QJsonObject received = events.first().toObject();
    QCOMPARE(received.value(QStringLiteral("event")).toString(), QStringLiteral("kqComProto"));
    const QJsonArray args = received.value(QStringLiteral("args")).toArray();
    QCOMPARE(args.size(), 1);
    // The key has to be checked on its own: for the empty payload, a missing value would decode to
    // the same empty array.
    QVERIFY(args.first().toObject().contains(QStringLiteral("binary_base64")));
    QVERIFY(QByteArray::fromBase64(
                args.first().toObject().value(QStringLiteral("binary_base64")).toString().toLatin1()) == payload);

    // The result is the number delivered, here to the one client.
    QCOMPARE(peer_.Emit(QStringLiteral("/chat"), QStringLiteral("kqComProto"), payload), 1);
    QTRY_VERIFY_WITH_TIMEOUT(log.Has(QStringLiteral("event /chat kqComProto")), kWaitMs);
    // Listen also stores an empty array for an event without arguments, so in the empty row only
    // the kind shows that a binary argument came.
    QCOMPARE(log.PayloadKinds(), QList<bool>{true});
    QVERIFY(log.Payloads().first() == payload);
}

void PythonPeerTest::FollowsServerDisconnect_data()
{
    AddServerDisconnectRows();
}

void PythonPeerTest::FollowsServerDisconnect()
{
    QFETCH(bool, close_transport);
    QFETCH(QStringList, expected);

    ListenerLog log;
    auto client = MakeClient(&log);
    log.Listen(client->Socket(kChat), kChatEvent);
    client->Connect(peer_.Origin().toStdString() + "/socket.io/");
    QTRY_VERIFY_WITH_TIMEOUT(log.Has(QStringLiteral("socket opened /chat")), kWaitMs);

    QCOMPARE(peer_.Drop(QStringLiteral("/chat"), close_transport), 1);
    // Waits for the number of lines first, then compares the whole list once, so a mismatch shows
    // what differs.
    QTRY_COMPARE_WITH_TIMEOUT(log.Lines().size(), expected.size(), kWaitMs);
    QCOMPARE(log.Lines(), expected);
    // After a closed transport the client comes back by itself and counts as 1. A disconnect of
    // the namespace alone is not followed by a new connect, so the count goes to 0.
    QTRY_COMPARE_WITH_TIMEOUT(peer_.Connected(QStringLiteral("/chat")), close_transport ? 1 : 0, kWaitMs);
    if (close_transport) {
        // The new connection carries events again.
        QCOMPARE(peer_.Emit(QStringLiteral("/chat"), QStringLiteral("kqComProto"), QByteArray("again")), 1);
        QTRY_VERIFY_WITH_TIMEOUT(log.Has(QStringLiteral("event /chat kqComProto")), kWaitMs);
        // The first connect and the one after the drop.
        QCOMPARE(peer_.Connects(QStringLiteral("/chat")).size(), 2);
    }
}

void PythonPeerTest::ReconnectsAfterServerRestart()
{
    ListenerLog log;
    auto client = MakeClient(&log);
    sio::socket* chat = client->Socket(kChat);
    client->Connect(peer_.Origin().toStdString() + "/socket.io/");
    QTRY_VERIFY_WITH_TIMEOUT(log.Has(QStringLiteral("socket opened /chat")), kWaitMs);

    // Retries go on while the server is away.
    peer_.Stop();
    // The trailing space in the prefix leaves out the "reconnecting" lines, so only scheduled
    // attempts are counted.
    QTRY_VERIFY_WITH_TIMEOUT(log.Starting(QStringLiteral("reconnect ")).size() >= 3, kWaitMs);
    // The client keeps trying the origin it was given, so the new server has to take the same
    // port.
    QVERIFY(peer_.Restart());
    peer_.Serve(QStringLiteral("/chat"));
    QTRY_COMPARE_WITH_TIMEOUT(log.Count(QStringLiteral("socket opened /chat")), 2, kWaitMs);
    // Only the first four lines are fixed; how many retry lines follow depends on timing.
    QCOMPARE(log.Lines().mid(0, 4),
             QStringList({QStringLiteral("opened"), QStringLiteral("socket opened /chat"),
                          QStringLiteral("socket closed /chat"), QStringLiteral("closed 1")}));
    // Attempts that fail after a connection was once open are not reported as "failed".
    QVERIFY(!log.Has(QStringLiteral("failed")));

    // The new server hears the client.
    chat->Emit(kChatEvent, {sio::message::Binary("after restart")});
    // The new server starts with no events, so the one it has is the one just sent.
    QTRY_COMPARE_WITH_TIMEOUT(peer_.Events(QStringLiteral("/chat")).size(), 1, kWaitMs);
}

void PythonPeerTest::RetriesRefusedNamespace_data()
{
    QTest::addColumn<bool>("served");
    QTest::addColumn<QString>("reason");
    // python-socketio refuses a namespace it does not serve with a bare text,
    // and one whose connect handler refuses with an object.
    QTest::newRow("text: namespace not served") << false << "Unable to connect";
    QTest::newRow("object: connect handler refuses") << true << "refused by the test";
}

void PythonPeerTest::RetriesRefusedNamespace()
{
    QFETCH(bool, served);
    QFETCH(QString, reason);

    // In the other row /edu stays unknown to the server, as init serves only /chat.
    if (served)
        peer_.Serve(QStringLiteral("/edu"), true);
    // In place before the client exists, so the first refusal is captured too.
    SioLogCapture captured;
    ListenerLog log;
    auto client = MakeClient(&log);
    client->Socket("/edu");
    client->Connect(peer_.Origin().toStdString() + "/socket.io/");

    // Reported with the server's reason, asked for again and refused again.
    const QString refusal = QStringLiteral("namespace \"/edu\" refused: \"%1\"").arg(reason);
    // At least two, since further retries may come in between two polls.
    QTRY_VERIFY_WITH_TIMEOUT(captured.Count(refusal) >= 2, kWaitMs);
    // A refused namespace leaves the connection open: there is no "failed", no "closed" and no
    // reconnect line.
    QCOMPARE(log.Lines(), QStringList{QStringLiteral("opened")});
    if (served)
        QVERIFY(peer_.Connects(QStringLiteral("/edu")).size() >= 2);

    // The next retry reaches a server that now lets it in.
    peer_.Serve(QStringLiteral("/edu"));
    QTRY_VERIFY_WITH_TIMEOUT(log.Has(QStringLiteral("socket opened /edu")), kWaitMs);
    // Still a single "opened", so the namespace was asked for again over the same connection.
    QCOMPARE(log.Lines(), QStringList({QStringLiteral("opened"), QStringLiteral("socket opened /edu")}));
    QCOMPARE(peer_.Connected(QStringLiteral("/edu")), 1);
    // Earlier calls may be refusals, so only the last one is looked at.
    QVERIFY(!peer_.Connects(QStringLiteral("/edu")).last().value(QStringLiteral("refused")).toBool());
}
