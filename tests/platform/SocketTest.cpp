/*
 * Tests the fake platform's two Socket.IO namespaces by letting a real client, run through
 * SocketDriver, connect, send and receive. One platform and one driver process serve all the
 * tests. A test gives the driver a command, polls the driver's reports and the platform's records
 * until both sides agree, and closes its sockets. init resets the platform before each row, which
 * the exact counts of handshakes and events rely on; the driver's reports are never cleared, so
 * every socket gets a fresh id.
 */
#include "SocketTest.h"

#include "FakePlatform.h"
#include "SocketDriver.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// An upper limit only: the QTRY macros poll while running the event loop and go on as soon as the
// value matches.
const int kWaitMs = 10000;

// All 256 byte values in order, so that a text conversion, a cut at a zero byte or a changed line
// ending on the way would show up in the comparison.
QByteArray EveryByte()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(static_cast<char>(i));
    return bytes;
}

// Each namespace is served on its own path; any nsp other than "/chat" is taken as the classroom
// one.
QString PathOf(const QString& nsp)
{
    return nsp == QLatin1String("/chat") ? QStringLiteral("/socket.io/") : QStringLiteral("/vledu.socket/");
}

QString EventOf(const QString& nsp)
{
    return nsp == QLatin1String("/chat") ? QStringLiteral("kqComProto") : QStringLiteral("vlEduProto");
}

}  // namespace

SocketTest::SocketTest() = default;
SocketTest::~SocketTest() = default;

void SocketTest::initTestCase()
{
    vltest::FakePlatform::Options options;
    // Short ping times let the "pings stop" row of ServerSideEnd see its timeout in well under a
    // second instead of using up kWaitMs.
    options.ping_interval_ms = 300;
    options.ping_timeout_ms = 300;
    platform_ = std::make_unique<vltest::FakePlatform>(options);
    QVERIFY(platform_->Start());
    driver_ = std::make_unique<SocketDriver>();
    // On failure the driver's collected output, including its standard error, becomes the test
    // message.
    QVERIFY2(driver_->Start(), qPrintable(driver_->Output()));
}

void SocketTest::cleanupTestCase()
{
    // The client process ends before the server it is connected to.
    driver_.reset();
    platform_.reset();
}

void SocketTest::init()
{
    platform_->Reset();
}

// A failed row leaves nothing open for the next one.
void SocketTest::cleanup()
{
    // Sockets that a test closed itself are no longer in the driver's list, so this closes only
    // what a failed row left behind.
    driver_->CloseAll();
    // Close returns once the command is written, so the server's own count tells when the sockets
    // are really gone.
    QTRY_COMPARE_WITH_TIMEOUT(platform_->ConnectedClients(QStringLiteral("/chat")), 0, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(platform_->ConnectedClients(QStringLiteral("/edu")), 0, kWaitMs);
}

void SocketTest::EventsTravelBothWays_data()
{
    QTest::addColumn<QString>("nsp");
    QTest::addColumn<QString>("other");
    QTest::newRow("chat") << QStringLiteral("/chat") << QStringLiteral("/edu");
    QTest::newRow("edu") << QStringLiteral("/edu") << QStringLiteral("/chat");
}

void SocketTest::EventsTravelBothWays()
{
    QFETCH(QString, nsp);
    QFETCH(QString, other);
    // Ids go on counting across rows, since reports of earlier sockets stay in the driver and
    // would be counted again under a reused id.
    const QString id = QString::number(++next_id_);
    const QString other_id = QString::number(++next_id_);
    const QString cookie = QStringLiteral("clientversion=2.4.0;sessionid=s%3Bx;userid=42");
    driver_->Connect(id, platform_->Origin() + nsp, PathOf(nsp), platform_->CaFile(), cookie);
    // The second socket sits in the other namespace as a control: it must see none of the traffic
    // below.
    driver_->Connect(other_id, platform_->Origin() + other, PathOf(other), platform_->CaFile(), QString());
    QTRY_COMPARE_WITH_TIMEOUT(driver_->Count(id, QStringLiteral("connect")), 1, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(driver_->Count(other_id, QStringLiteral("connect")), 1, kWaitMs);

    const QList<QMap<QString, QString>> handshakes = platform_->Handshakes(nsp);
    QCOMPARE(handshakes.size(), 1);
    // The cookie must arrive character for character, with the escaped "%3B" not decoded.
    QCOMPARE(handshakes.first().value(QStringLiteral("cookie")), cookie);
    QVERIFY(platform_->HandshakeQueries(nsp).first().contains(QStringLiteral("EIO")));
    QCOMPARE(platform_->ConnectedClients(nsp), 1);

    // Client to server: recorded with its name and exact bytes, on its namespace only.
    const QByteArray sent = EveryByte();
    driver_->Emit(id, EventOf(nsp), sent);
    QTRY_COMPARE_WITH_TIMEOUT(platform_->Events(nsp).size(), 1, kWaitMs);
    const vltest::ReceivedEvent event = platform_->Events(nsp).first();
    QCOMPARE(event.nsp, nsp);
    QCOMPARE(event.event, EventOf(nsp));
    QCOMPARE(event.binary_args, QList<QByteArray>{sent});
    QVERIFY(event.received_ms > 0);
    QVERIFY(platform_->Events(other).isEmpty());

    // Server to client: only the sockets of the namespace get it.
    const QByteArray pushed = QByteArray("\x00\xff pushed \x80", 11);
    // The payload was built with an explicit length because its first byte is zero: 2 bytes, a
    // space, the 6 letters of "pushed", a space and 1 byte make 11.
    platform_->PushEvent(nsp, EventOf(nsp), pushed);
    QTRY_COMPARE_WITH_TIMEOUT(driver_->Count(id, QStringLiteral("event")), 1, kWaitMs);
    const QJsonObject received = driver_->Reports(id, QStringLiteral("event")).first();
    QCOMPARE(received.value(QStringLiteral("event")).toString(), EventOf(nsp));
    // A report carries its binary arguments as an array of Base64 strings, while the emit command
    // takes a single string; the first entry is the pushed payload.
    QCOMPARE(QByteArray::fromBase64(
                 received.value(QStringLiteral("binary_base64")).toArray().at(0).toString().toLatin1()),
             pushed);
    QCOMPARE(driver_->Count(other_id, QStringLiteral("event")), 0);

    driver_->Close(id);
    driver_->Close(other_id);
    QTRY_COMPARE_WITH_TIMEOUT(platform_->ConnectedClients(nsp), 0, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(platform_->ConnectedClients(other), 0, kWaitMs);
}

void SocketTest::NamespaceOnTheOtherPathIsRefused_data()
{
    QTest::addColumn<QString>("nsp");
    QTest::addColumn<QString>("path");
    QTest::newRow("edu on the chat path") << QStringLiteral("/edu") << QStringLiteral("/socket.io/");
    QTest::newRow("chat on the classroom path")
        << QStringLiteral("/chat") << QStringLiteral("/vledu.socket/");
}

void SocketTest::NamespaceOnTheOtherPathIsRefused()
{
    QFETCH(QString, nsp);
    QFETCH(QString, path);
    const QString id = QString::number(++next_id_);
    driver_->Connect(id, platform_->Origin() + nsp, path, platform_->CaFile(), QString());
    QTRY_COMPARE_WITH_TIMEOUT(driver_->Count(id, QStringLiteral("connect_error")), 1, kWaitMs);
    // The text shows that the server answered and turned down the namespace, so a TLS or network
    // failure cannot pass for the expected refusal.
    QCOMPARE(driver_->Reports(id, QStringLiteral("connect_error"))
                 .first()
                 .value(QStringLiteral("message"))
                 .toString(),
             QStringLiteral("Invalid namespace"));
    QCOMPARE(driver_->Count(id, QStringLiteral("connect")), 0);
    driver_->Close(id);
}

void SocketTest::ServerSideEnd_data()
{
    // "how" picks the server's action, "reason" is the text the client must report, and
    // "reconnects" says whether the client comes back without being told.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("reconnects");
    QTest::newRow("connection dropped")
        << QStringLiteral("drop") << QStringLiteral("transport close") << true;
    QTest::newRow("namespace left") << QStringLiteral("leave") << QStringLiteral("io server disconnect")
                                    << false;
    QTest::newRow("pings stop") << QStringLiteral("silence") << QStringLiteral("ping timeout") << true;
}

void SocketTest::ServerSideEnd()
{
    QFETCH(QString, how);
    QFETCH(QString, reason);
    QFETCH(bool, reconnects);
    const QString nsp = QStringLiteral("/edu");
    const QString id = QString::number(++next_id_);
    // Reconnection is switched on for every row, so the row that expects no return proves that the
    // client chose not to.
    driver_->Connect(id, platform_->Origin() + nsp, PathOf(nsp), platform_->CaFile(), QString(), true);
    QTRY_COMPARE_WITH_TIMEOUT(driver_->Count(id, QStringLiteral("connect")), 1, kWaitMs);

    // The same call covers two cases: by default it cuts the connection, and with false it only
    // ends the namespace, which the client reports as "io server disconnect".
    if (how == QLatin1String("drop"))
        platform_->DropConnections(nsp);
    else if (how == QLatin1String("leave"))
        platform_->DropConnections(nsp, false);
    else
        platform_->SilencePings(nsp);
    QTRY_COMPARE_WITH_TIMEOUT(driver_->Count(id, QStringLiteral("disconnect")), 1, kWaitMs);
    QCOMPARE(
        driver_->Reports(id, QStringLiteral("disconnect")).first().value(QStringLiteral("reason")).toString(),
        reason);
    if (reconnects) {
        // Reports add up, so the second connect report under the same id is the reconnection; the
        // platform must likewise have seen a second handshake.
        QTRY_COMPARE_WITH_TIMEOUT(driver_->Count(id, QStringLiteral("connect")), 2, kWaitMs);
        QCOMPARE(platform_->Handshakes(nsp).size(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(platform_->ConnectedClients(nsp), 1, kWaitMs);
    } else {
        // A socket.io client does not reconnect by itself after the server has disconnected it, so
        // one handshake stays the total.
        QTRY_COMPARE_WITH_TIMEOUT(platform_->ConnectedClients(nsp), 0, kWaitMs);
        QCOMPARE(platform_->Handshakes(nsp).size(), 1);
    }
    driver_->Close(id);
    QTRY_COMPARE_WITH_TIMEOUT(platform_->ConnectedClients(nsp), 0, kWaitMs);
}

void SocketTest::RefusedNamespaceFailsUntilAllowed()
{
    const QString nsp = QStringLiteral("/chat");
    platform_->RefuseConnections(nsp, true);
    const QString refused = QString::number(++next_id_);
    driver_->Connect(refused, platform_->Origin() + nsp, PathOf(nsp), platform_->CaFile(),
                     QStringLiteral("userid=1"));
    QTRY_COMPARE_WITH_TIMEOUT(driver_->Count(refused, QStringLiteral("connect_error")), 1, kWaitMs);
    QCOMPARE(driver_->Count(refused, QStringLiteral("connect")), 0);
    QCOMPARE(platform_->ConnectedClients(nsp), 0);
    // The refused attempt is still seen, with its headers.
    QCOMPARE(platform_->Handshakes(nsp).size(), 1);
    QCOMPARE(platform_->Handshakes(nsp).first().value(QStringLiteral("cookie")), QStringLiteral("userid=1"));
    driver_->Close(refused);

    platform_->RefuseConnections(nsp, false);
    // A new socket with a new id keeps the refused attempt's connect_error out of the counts.
    const QString allowed = QString::number(++next_id_);
    driver_->Connect(allowed, platform_->Origin() + nsp, PathOf(nsp), platform_->CaFile(), QString());
    QTRY_COMPARE_WITH_TIMEOUT(driver_->Count(allowed, QStringLiteral("connect")), 1, kWaitMs);
    QCOMPARE(platform_->ConnectedClients(nsp), 1);
    driver_->Close(allowed);
}

void SocketTest::PushedMessageIsEncodedWithTheSchema_data()
{
    QTest::addColumn<QString>("nsp");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("bytes");  // hex; empty: the server refuses the message
    // By the protobuf wire format: 08 02 is field 1 with enum value 2 for S2C, 12 03 30 2e 31 is
    // field 2 with the three characters "0.1", and 30 2a is field 6 with 42.
    QTest::newRow("chat envelope, enum by name")
        << "/chat"
        << "comproto.ZEPMSG" << QByteArray(R"({"type":"S2C","version":"0.1","receiverId":42})")
        << QByteArray("08021203302e31302a");
    // 10 ac 02 is field 2 with 300 as a varint (0x2c + 2 * 128), 5a 03 30 2e 31 is field 11 with
    // "0.1", and 60 01 is field 12 with 1.
    QTest::newRow("classroom envelope")
        << "/edu"
        << "eduproto.VLEDUMSG" << QByteArray(R"({"userid":300,"version":"0.1","whenCreated":1})")
        << QByteArray("10ac025a03302e316001");
    QTest::newRow("unknown type") << "/chat"
                                  << "comproto.NoSuchMessage" << QByteArray("{}") << QByteArray();
    // The message names an existing field but gives text for a number, so the refusal comes from
    // the value and not from the type name.
    QTest::newRow("field of the wrong kind")
        << "/edu"
        << "eduproto.VLEDUMSG" << QByteArray(R"({"userid":"many"})") << QByteArray();
}

void SocketTest::PushedMessageIsEncodedWithTheSchema()
{
    QFETCH(QString, nsp);
    QFETCH(QString, type);
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, bytes);
    const QString id = QString::number(++next_id_);
    driver_->Connect(id, platform_->Origin() + nsp, PathOf(nsp), platform_->CaFile(), QString());
    QTRY_COMPARE_WITH_TIMEOUT(driver_->Count(id, QStringLiteral("connect")), 1, kWaitMs);

    const bool pushed = platform_->PushMessage(nsp, type, QJsonDocument::fromJson(message).object());
    // Rows without expected bytes must be refused by PushMessage itself; for them nothing is
    // awaited on the socket.
    QCOMPARE(pushed, !bytes.isEmpty());
    if (pushed) {
        QTRY_COMPARE_WITH_TIMEOUT(driver_->Count(id, QStringLiteral("event")), 1, kWaitMs);
        const QJsonObject received = driver_->Reports(id, QStringLiteral("event")).first();
        QCOMPARE(received.value(QStringLiteral("event")).toString(), EventOf(nsp));
        QCOMPARE(QByteArray::fromBase64(
                     received.value(QStringLiteral("binary_base64")).toArray().at(0).toString().toLatin1())
                     .toHex(),
                 bytes);
    }
    driver_->Close(id);
    QTRY_COMPARE_WITH_TIMEOUT(platform_->ConnectedClients(nsp), 0, kWaitMs);
}
