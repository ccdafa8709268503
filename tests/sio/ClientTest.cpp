#include "ClientTest.h"

#include "ListenerLog.h"
#include "RandomBytes.h"
#include "TestCertificates.h"
#include "TestClient.h"
#include "TestEnvironment.h"
#include "sio/Client.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <mutex>
#include <vector>

namespace {

const std::string kChatPath = "/socket.io/";

// A TLS server whose certificate names another host, issued by a CA the
// client trusts: only the host-name check can refuse it.
class WrongNameTlsServer : public QTcpServer {
public:
    bool Prepare(const QString& dir)
    {
        if (!MakeServerCertificate(dir, QStringLiteral("DNS:wrong.example")))
            return false;
        ca_ = QSslCertificate::fromPath(dir + QStringLiteral("/ca.pem"));
        cert_ = QSslCertificate::fromPath(dir + QStringLiteral("/server.pem"));
        QFile key_file(dir + QStringLiteral("/server.key"));
        if (!key_file.open(QIODevice::ReadOnly))
            return false;
        key_ = QSslKey(key_file.readAll(), QSsl::Rsa);
        return !ca_.isEmpty() && !cert_.isEmpty() && !key_.isNull() && listen(QHostAddress::LocalHost);
    }

    QList<QSslCertificate> Ca() const { return ca_; }
    int Accepted() const { return accepted_; }

protected:
    void incomingConnection(qintptr handle) override
    {
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(handle)) {
            delete socket;
            return;
        }
        ++accepted_;
        socket->setLocalCertificateChain(cert_);
        socket->setPrivateKey(key_);
        socket->startServerEncryption();
    }

private:
    QList<QSslCertificate> ca_;
    QList<QSslCertificate> cert_;
    QSslKey key_;
    int accepted_ = 0;
};

}  // namespace

void ClientTest::initTestCase()
{
    QVERIFY(platform_.Start());
}

void ClientTest::init()
{
    if (!platform_.IsRunning())
        QVERIFY(platform_.Restart());
    platform_.Reset();
    platform_.SetPing(25000, 20000);
}

void ClientTest::cleanupTestCase()
{
    platform_.Stop();
}

std::unique_ptr<sio::client> ClientTest::MakeClient(ListenerLog* log) const
{
    return MakeTestClient(log, platform_.CaFile());
}

void ClientTest::ConnectsAndLeavesNamespace_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("nsp");
    QTest::newRow("chat") << "/socket.io/"
                          << "/chat";
    QTest::newRow("classroom") << "/vledu.socket/"
                               << "/edu";
}

void ClientTest::ConnectsAndLeavesNamespace()
{
    QFETCH(QString, path);
    QFETCH(QString, nsp);

    ListenerLog log;
    auto client = MakeClient(&log);
    client->Socket(nsp.toStdString());
    client->Connect(QString(platform_.Origin() + path).toStdString(), {{"lang", "zh cn"}},
                    {{"cookie", "clienttype=8;sessionid=s e;userid=7"}});

    QTRY_VERIFY_WITH_TIMEOUT(log.Has(QStringLiteral("socket opened ") + nsp), kWaitMs);
    QCOMPARE(log.Lines(), QStringList({QStringLiteral("opened"), QStringLiteral("socket opened ") + nsp}));
    QCOMPARE(platform_.ConnectedClients(nsp), 1);

    const QList<QMap<QString, QString>> handshakes = platform_.Handshakes(nsp);
    QCOMPARE(handshakes.size(), 1);
    QCOMPARE(handshakes.first().value(QStringLiteral("cookie")),
             QStringLiteral("clienttype=8;sessionid=s e;userid=7"));
    const QJsonObject query = platform_.HandshakeQueries(nsp).first();
    QCOMPARE(query.value(QStringLiteral("lang")).toString(), QStringLiteral("zh cn"));
    QCOMPARE(query.value(QStringLiteral("EIO")).toString(), QStringLiteral("4"));
    QCOMPARE(query.value(QStringLiteral("transport")).toString(), QStringLiteral("websocket"));

    // Close waits for the network thread: its listeners have run when it returns.
    client->Close();
    QCOMPARE(log.Lines(), QStringList({QStringLiteral("opened"), QStringLiteral("socket opened ") + nsp,
                                       QStringLiteral("socket closed ") + nsp, QStringLiteral("closed 0")}));
    QTRY_COMPARE_WITH_TIMEOUT(platform_.ConnectedClients(nsp), 0, kWaitMs);

    // Every listener ran on one thread, which is not the caller's.
    QCOMPARE(log.Threads().size(), 1);
    QVERIFY(!log.Threads().contains(QThread::currentThread()));
}

void ClientTest::CarriesBinaryEventsBothWays_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("protobuf-like bytes with NUL and 0xff") << QByteArray("\x08\x01\x00\xff\x12\x00", 6);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("two megabytes") << RandomBytes(2 * 1024 * 1024);
}

void ClientTest::CarriesBinaryEventsBothWays()
{
    QFETCH(QByteArray, payload);

    ListenerLog log;
    auto client = MakeClient(&log);
    sio::socket* chat = client->Socket(kChat);
    log.Listen(chat, kChatEvent);
    client->Connect(platform_.Origin().toStdString() + kChatPath);
    QTRY_VERIFY_WITH_TIMEOUT(log.Has(QStringLiteral("socket opened /chat")), kWaitMs);

    chat->Emit(kChatEvent, {sio::message::Binary(payload.toStdString())});
    QList<vltest::ReceivedEvent> events;
    QTRY_VERIFY_WITH_TIMEOUT((events = platform_.Events(QStringLiteral("/chat"))).size() == 1, kWaitMs);
    QCOMPARE(events.first().event, QStringLiteral("kqComProto"));
    QCOMPARE(events.first().binary_args.size(), 1);
    QVERIFY(events.first().binary_args.first() == payload);

    platform_.PushEvent(QStringLiteral("/chat"), QStringLiteral("kqComProto"), payload);
    QTRY_VERIFY_WITH_TIMEOUT(log.Has(QStringLiteral("event /chat kqComProto")), kWaitMs);
    QCOMPARE(log.PayloadKinds(), QList<bool>{true});
    QVERIFY(log.Payloads().first() == payload);
    QCOMPARE(log.Threads().size(), 1);
}

void ClientTest::HandsOverJsonArguments()
{
    ListenerLog log;
    auto client = MakeClient(&log);
    log.Listen(client->Socket(kChat), kChatEvent);
    client->Connect(platform_.Origin().toStdString() + kChatPath);
    QTRY_VERIFY_WITH_TIMEOUT(log.Has(QStringLiteral("socket opened /chat")), kWaitMs);

    platform_.Control(
        QStringLiteral("POST"), QStringLiteral("/events/push"),
        QJsonObject{{QStringLiteral("nsp"), QStringLiteral("/chat")},
                    {QStringLiteral("args"),
                     QJsonArray{QJsonObject{{QStringLiteral("json"), QStringLiteral("text")}}}}});
    QTRY_VERIFY_WITH_TIMEOUT(log.Has(QStringLiteral("event /chat kqComProto")), kWaitMs);
    QCOMPARE(log.PayloadKinds(), QList<bool>{false});
}

void ClientTest::AnswersPings_data()
{
    QTest::addColumn<double>("interval_ms");
    QTest::addColumn<double>("timeout_ms");
    QTest::newRow("whole milliseconds") << 100.0 << 150.0;
    // The client must not make an empty ping window of them.
    QTest::newRow("fractional milliseconds") << 100.5 << 150.5;
}

void ClientTest::AnswersPings()
{
    QFETCH(double, interval_ms);
    QFETCH(double, timeout_ms);

    // The server closes a connection whose ping goes unanswered for the timeout.
    platform_.Control(QStringLiteral("POST"), QStringLiteral("/sockets/ping"),
                      QJsonObject{{QStringLiteral("interval_ms"), interval_ms},
                                  {QStringLiteral("timeout_ms"), timeout_ms}});
    // The open packet carries the times as the server was given them.
    QCOMPARE(platform_.Control(QStringLiteral("GET"), QStringLiteral("/sockets/ping?nsp=/chat"))
                 .toObject()
                 .value(QStringLiteral("interval"))
                 .toDouble(),
             interval_ms);
    ListenerLog log;
    auto client = MakeClient(&log);
    client->Socket(kChat);
    client->Connect(platform_.Origin().toStdString() + kChatPath);
    QTRY_VERIFY_WITH_TIMEOUT(log.Has(QStringLiteral("socket opened /chat")), kWaitMs);

    // Twenty ping rounds: an unanswered one would have ended the connection.
    QTest::qWait(2000);
    QCOMPARE(log.Lines(), QStringList({QStringLiteral("opened"), QStringLiteral("socket opened /chat")}));
    QCOMPARE(platform_.ConnectedClients(QStringLiteral("/chat")), 1);
    QCOMPARE(platform_.Handshakes(QStringLiteral("/chat")).size(), 1);
}

void ClientTest::DropsSilentServer()
{
    platform_.SetPing(100, 100);
    ListenerLog log;
    auto client = MakeClient(&log);
    client->Socket(kChat);
    client->Connect(platform_.Origin().toStdString() + kChatPath);
    QTRY_VERIFY_WITH_TIMEOUT(log.Has(QStringLiteral("socket opened /chat")), kWaitMs);

    // The server keeps the transport but stops pinging: after interval plus
    // timeout the client counts the connection as lost and makes a new one.
    QCOMPARE(platform_
                 .Control(QStringLiteral("POST"), QStringLiteral("/sockets/silence"),
                          QJsonObject{{QStringLiteral("nsp"), QStringLiteral("/chat")}})
                 .toObject()
                 .value(QStringLiteral("silenced"))
                 .toInt(),
             1);
    QTRY_COMPARE_WITH_TIMEOUT(log.Count(QStringLiteral("socket opened /chat")), 2, kWaitMs);
    QCOMPARE(log.Lines(), QStringList({QStringLiteral("opened"), QStringLiteral("socket opened /chat"),
                                       QStringLiteral("socket closed /chat"), QStringLiteral("closed 1"),
                                       QStringLiteral("reconnect 1 50"), QStringLiteral("reconnecting"),
                                       QStringLiteral("opened"), QStringLiteral("socket opened /chat")}));
}

void ClientTest::FollowsServerDisconnect_data()
{
    AddServerDisconnectRows();
}

void ClientTest::FollowsServerDisconnect()
{
    QFETCH(bool, close_transport);
    QFETCH(QStringList, expected);

    ListenerLog log;
    auto client = MakeClient(&log);
    log.Listen(client->Socket(kChat), kChatEvent);
    client->Connect(platform_.Origin().toStdString() + kChatPath);
    QTRY_VERIFY_WITH_TIMEOUT(log.Has(QStringLiteral("socket opened /chat")), kWaitMs);

    platform_.DropConnections(QStringLiteral("/chat"), close_transport);
    QTRY_COMPARE_WITH_TIMEOUT(log.Lines().size(), expected.size(), kWaitMs);
    QCOMPARE(log.Lines(), expected);
    QTRY_COMPARE_WITH_TIMEOUT(platform_.ConnectedClients(QStringLiteral("/chat")), close_transport ? 1 : 0,
                              kWaitMs);
    if (close_transport) {
        // The new connection carries events again.
        platform_.PushEvent(QStringLiteral("/chat"), QStringLiteral("kqComProto"), QByteArray("again"));
        QTRY_VERIFY_WITH_TIMEOUT(log.Has(QStringLiteral("event /chat kqComProto")), kWaitMs);
    }
}

void ClientTest::ReconnectsAfterServerRestart()
{
    ListenerLog log;
    auto client = MakeClient(&log);
    sio::socket* chat = client->Socket(kChat);
    client->Connect(platform_.Origin().toStdString() + kChatPath);
    QTRY_VERIFY_WITH_TIMEOUT(log.Has(QStringLiteral("socket opened /chat")), kWaitMs);

    platform_.Stop();
    // Retries go on while the server is away, each waiting twice as long up
    // to the largest delay.
    QTRY_VERIFY_WITH_TIMEOUT(log.Starting(QStringLiteral("reconnect ")).size() >= 5, kWaitMs);
    QVERIFY(platform_.Restart());
    QTRY_COMPARE_WITH_TIMEOUT(log.Count(QStringLiteral("socket opened /chat")), 2, kWaitMs);

    const QStringList lines = log.Lines();
    QCOMPARE(lines.mid(0, 4),
             QStringList({QStringLiteral("opened"), QStringLiteral("socket opened /chat"),
                          QStringLiteral("socket closed /chat"), QStringLiteral("closed 1")}));
    QCOMPARE(lines.mid(lines.size() - 3),
             QStringList({QStringLiteral("reconnecting"), QStringLiteral("opened"),
                          QStringLiteral("socket opened /chat")}));
    // Between the loss and the new open: reconnect n, reconnecting, for n = 1, 2, ...
    const QStringList retries = lines.mid(4, lines.size() - 4 - 2);
    QVERIFY(retries.size() >= 10);
    QCOMPARE(retries.size() % 2, 0);
    for (int i = 0; i < retries.size() / 2; ++i) {
        const unsigned attempt = static_cast<unsigned>(i + 1);
        const unsigned delay = qMin(kFirstDelayMs << qMin(i, 16), kMaxDelayMs);
        QCOMPARE(retries.at(2 * i), QStringLiteral("reconnect %1 %2").arg(attempt).arg(delay));
        QCOMPARE(retries.at(2 * i + 1), QStringLiteral("reconnecting"));
    }
    QVERIFY(!lines.contains(QStringLiteral("failed")));

    // The restarted server hears the client, and the delay starts over.
    chat->Emit(kChatEvent, {sio::message::Binary("after restart")});
    QTRY_COMPARE_WITH_TIMEOUT(platform_.Events(QStringLiteral("/chat")).size(), 1, kWaitMs);
    log.Clear();
    platform_.DropConnections(QStringLiteral("/chat"));
    QTRY_VERIFY_WITH_TIMEOUT(log.Has(QStringLiteral("socket opened /chat")), kWaitMs);
    QVERIFY(log.Has(QStringLiteral("reconnect 1 50")));
}

void ClientTest::RetriesRefusedNamespace()
{
    platform_.RefuseConnections(QStringLiteral("/chat"), true);
    ListenerLog log;
    auto client = MakeClient(&log);
    client->Socket(kChat);
    client->Connect(platform_.Origin().toStdString() + kChatPath);

    // The connection opens; the namespace is refused and asked for again.
    QTRY_VERIFY_WITH_TIMEOUT(platform_.Handshakes(QStringLiteral("/chat")).size() >= 3, kWaitMs);
    QCOMPARE(log.Lines(), QStringList{QStringLiteral("opened")});
    QCOMPARE(platform_.ConnectedClients(QStringLiteral("/chat")), 0);

    platform_.RefuseConnections(QStringLiteral("/chat"), false);
    QTRY_VERIFY_WITH_TIMEOUT(log.Has(QStringLiteral("socket opened /chat")), kWaitMs);
    QCOMPARE(log.Lines(), QStringList({QStringLiteral("opened"), QStringLiteral("socket opened /chat")}));
    QCOMPARE(platform_.ConnectedClients(QStringLiteral("/chat")), 1);
}

void ClientTest::RefusesUntrustedServer_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("unknown CA") << "unknown CA";
    QTest::newRow("caller turned verification off") << "verify none";
    QTest::newRow("certificate of another host") << "wrong host";
}

void ClientTest::RefusesUntrustedServer()
{
    QFETCH(QString, kind);

    ListenerLog log;
    sio::client client;
    client.SetReconnectDelay(kFirstDelayMs, kMaxDelayMs);
    log.Attach(client);
    client.Socket(kChat);

    WrongNameTlsServer wrong_host;
    QTemporaryDir dir;
    std::string uri = platform_.Origin().toStdString() + kChatPath;
    if (kind == QLatin1String("verify none")) {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        client.SetSslConfiguration(config);
    } else if (kind == QLatin1String("wrong host")) {
        QVERIFY(dir.isValid());
        QVERIFY(wrong_host.Prepare(dir.path()));
        client.SetSslConfiguration(TrustingOnly(wrong_host.Ca()));
        uri = "https://127.0.0.1:" + std::to_string(wrong_host.serverPort()) + kChatPath;
    }
    client.Connect(uri);

    // Refused like any failed connection, and retried.
    QTRY_VERIFY_WITH_TIMEOUT(log.Has(QStringLiteral("reconnect 2 100")), kWaitMs);
    QCOMPARE(log.Lines().mid(0, 4),
             QStringList({QStringLiteral("failed"), QStringLiteral("reconnect 1 50"),
                          QStringLiteral("reconnecting"), QStringLiteral("reconnect 2 100")}));
    QVERIFY(!log.Has(QStringLiteral("opened")));
    if (kind == QLatin1String("wrong host"))
        QVERIFY(wrong_host.Accepted() >= 2);
    else
        QCOMPARE(platform_.Handshakes(QStringLiteral("/chat")).size(), 0);
    client.Close();
}

void ClientTest::ClearedHandlersAndListenersStaySilent()
{
    ListenerLog log;
    auto client = MakeClient(&log);
    sio::socket* chat = client->Socket(kChat);
    chat->On(kChatEvent, [&log](const sio::event&) { log.Add(QStringLiteral("replaced handler")); });
    log.Listen(chat, kChatEvent);  // replaces the one above
    client->Connect(platform_.Origin().toStdString() + kChatPath);
    QTRY_VERIFY_WITH_TIMEOUT(log.Has(QStringLiteral("socket opened /chat")), kWaitMs);
    platform_.PushEvent(QStringLiteral("/chat"), QStringLiteral("kqComProto"), QByteArray("one"));
    QTRY_VERIFY_WITH_TIMEOUT(log.Has(QStringLiteral("event /chat kqComProto")), kWaitMs);
    QVERIFY(!log.Has(QStringLiteral("replaced handler")));

    // Without handlers an event goes nowhere; a later one on a new handler
    // shows the first has been passed over, as the server sends in order.
    chat->OffAll();
    log.Clear();
    platform_.PushEvent(QStringLiteral("/chat"), QStringLiteral("kqComProto"), QByteArray("unheard"));
    log.Listen(chat, "marker");
    platform_.Control(QStringLiteral("POST"), QStringLiteral("/events/push"),
                      QJsonObject{{QStringLiteral("nsp"), QStringLiteral("/chat")},
                                  {QStringLiteral("event"), QStringLiteral("marker")},
                                  {QStringLiteral("binary_base64"), QStringLiteral("AA==")}});
    QTRY_VERIFY_WITH_TIMEOUT(log.Has(QStringLiteral("event /chat marker")), kWaitMs);
    QCOMPARE(log.Lines(), QStringList{QStringLiteral("event /chat marker")});

    // Without connection listeners a lost connection is seen only by the
    // socket listeners that remain.
    client->ClearConnectionListeners();
    log.Clear();
    platform_.DropConnections(QStringLiteral("/chat"));
    QTRY_VERIFY_WITH_TIMEOUT(log.Has(QStringLiteral("socket opened /chat")), kWaitMs);
    QCOMPARE(log.Lines(),
             QStringList({QStringLiteral("socket closed /chat"), QStringLiteral("socket opened /chat")}));

    client->ClearSocketListeners();
    log.Clear();
    platform_.DropConnections(QStringLiteral("/chat"));
    QTRY_COMPARE_WITH_TIMEOUT(platform_.Handshakes(QStringLiteral("/chat")).size(), 3, kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(platform_.ConnectedClients(QStringLiteral("/chat")), 1, kWaitMs);
    QVERIFY(log.Lines().isEmpty());
}

void ClientTest::HeldEventsStopTheReadingAtTheBound()
{
    constexpr unsigned kBound = 64;
    ListenerLog log;
    auto client = MakeClient(&log);
    client->SetBacklogBound(kBound);
    sio::socket* chat = client->Socket(kChat);
    // Every event is held until the test lets it go.
    std::mutex holds_mutex;
    std::vector<std::shared_ptr<const void>> holds;
    std::atomic<int> handled{0};
    chat->On(kChatEvent, [&](const sio::event&) {
        const std::lock_guard<std::mutex> lock(holds_mutex);
        holds.push_back(chat->Hold());
        ++handled;
    });
    const auto release_all = [&] {
        std::vector<std::shared_ptr<const void>> released;
        const std::lock_guard<std::mutex> lock(holds_mutex);
        released.swap(holds);
    };
    client->Connect(platform_.Origin().toStdString() + kChatPath);
    QTRY_VERIFY_WITH_TIMEOUT(log.Has(QStringLiteral("socket opened /chat")), kWaitMs);
    platform_.Control(QStringLiteral("POST"), QStringLiteral("/events/flood"),
                      QJsonObject{{QStringLiteral("per_second"), 20000}, {QStringLiteral("seconds"), 60}});

    // The network thread reads no further while the bound is held...
    QTRY_COMPARE_WITH_TIMEOUT(handled.load(), int(kBound), kWaitMs);
    QVERIFY(!QTest::qWaitFor([&] { return handled > int(kBound); }, 1000));
    // ...and reads on once they are let go, from this thread, until the
    // bound is held again.
    release_all();
    QTRY_COMPARE_WITH_TIMEOUT(handled.load(), int(2 * kBound), kWaitMs);
    QVERIFY(!QTest::qWaitFor([&] { return handled > int(2 * kBound); }, 500));

    // A thread that waits for room lets Close through.
    std::atomic<bool> closed{false};
    std::unique_ptr<QThread> closer(QThread::create([&] {
        client->Close();
        closed = true;
    }));
    closer->start();
    QTRY_VERIFY_WITH_TIMEOUT(closed.load(), kWaitMs);
    closer->wait();
    platform_.Control(QStringLiteral("DELETE"), QStringLiteral("/events/flood"));
    QCOMPARE(log.Lines().mid(0, 2),
             QStringList({QStringLiteral("opened"), QStringLiteral("socket opened /chat")}));
    QCOMPARE(log.Lines().last(), QStringLiteral("closed 0"));
    // Holds that outlive the connection are released without it.
    release_all();
    client.reset();
}

void ClientTest::UnsentAnswersStopTheReading()
{
    // Each event is answered with 200 bytes. While the server reads nothing,
    // the answers fill TCP and then wait in the client, which reads no more
    // than a bounded amount of them (what TCP's buffers hold and one unsent:
    // some tens of thousands of answers); once the server reads again, every
    // event is handled and answered on the same connection.
    constexpr int kBound = 100000;
    // The hold may outlast the usual ping window on a loaded machine: a
    // connection lost for it (ServerThatTakesNothingEndsTheWait) would come
    // back unpaused and never be held.
    platform_.SetPing(25000, 600000);
    ListenerLog log;
    auto client = MakeClient(&log);
    sio::socket* chat = client->Socket(kChat);
    std::atomic<int> handled{0};
    const std::string answer(200, 'a');
    chat->On(kChatEvent, [&](const sio::event&) {
        ++handled;
        chat->Emit(kChatEvent, {sio::message::Binary(answer)});
    });
    client->Connect(platform_.Origin().toStdString() + kChatPath);
    QTRY_VERIFY_WITH_TIMEOUT(log.Has(QStringLiteral("socket opened /chat")), kWaitMs);
    QCOMPARE(platform_
                 .Control(QStringLiteral("POST"), QStringLiteral("/sockets/pause-reading"),
                          QJsonObject{{QStringLiteral("nsp"), QStringLiteral("/chat")}})
                 .toObject()
                 .value(QStringLiteral("paused"))
                 .toInt(),
             1);
    // No count: the flood goes on until TCP, however large its buffers
    // grow here, holds what the client no longer reads.
    platform_.Control(QStringLiteral("POST"), QStringLiteral("/events/flood"),
                      QJsonObject{{QStringLiteral("per_second"), 50000}, {QStringLiteral("seconds"), 600}});

    // The client stops reading, so the flood is held back for two seconds
    // in all.
    QTRY_VERIFY_WITH_TIMEOUT(platform_.Control(QStringLiteral("GET"), QStringLiteral("/events/flood"))
                                     .toObject()
                                     .value(QStringLiteral("held_ticks"))
                                     .toInt() >= 200,
                             4 * kWaitMs);
    QVERIFY2(handled < kBound, qPrintable(QString::number(handled)));
    const int emitted = platform_.Control(QStringLiteral("POST"), QStringLiteral("/events/flood/end"))
                            .toObject()
                            .value(QStringLiteral("emitted"))
                            .toInt();
    QVERIFY2(emitted > handled, qPrintable(QString::number(emitted)));
    platform_.Control(
        QStringLiteral("POST"), QStringLiteral("/sockets/pause-reading"),
        QJsonObject{{QStringLiteral("nsp"), QStringLiteral("/chat")}, {QStringLiteral("paused"), false}});
    QTRY_COMPARE_WITH_TIMEOUT(handled.load(), emitted, 8 * kWaitMs);
    platform_.Control(QStringLiteral("DELETE"), QStringLiteral("/events/flood"));
    QCOMPARE(log.Lines(), QStringList({QStringLiteral("opened"), QStringLiteral("socket opened /chat")}));
    client->Close();
}

void ClientTest::ServerThatTakesNothingEndsTheWait()
{
    // A server that neither reads nor closes nor pings: the client, which
    // stopped reading while its answers wait (and so looks at no timer),
    // counts the connection as lost once nothing has left for a ping window
    // (here 4 s) and makes a new one.
    platform_.SetPing(2000, 2000);
    ListenerLog log;
    auto client = MakeClient(&log);
    sio::socket* chat = client->Socket(kChat);
    const std::string answer(200, 'a');
    chat->On(kChatEvent, [&](const sio::event&) { chat->Emit(kChatEvent, {sio::message::Binary(answer)}); });
    client->Connect(platform_.Origin().toStdString() + kChatPath);
    QTRY_VERIFY_WITH_TIMEOUT(log.Has(QStringLiteral("socket opened /chat")), kWaitMs);
    platform_.Control(QStringLiteral("POST"), QStringLiteral("/sockets/silence"),
                      QJsonObject{{QStringLiteral("nsp"), QStringLiteral("/chat")}});
    platform_.Control(QStringLiteral("POST"), QStringLiteral("/sockets/pause-reading"),
                      QJsonObject{{QStringLiteral("nsp"), QStringLiteral("/chat")}});
    platform_.Control(QStringLiteral("POST"), QStringLiteral("/events/flood"),
                      QJsonObject{{QStringLiteral("per_second"), 50000},
                                  {QStringLiteral("count"), 200000},
                                  {QStringLiteral("seconds"), 600}});
    QTRY_COMPARE_WITH_TIMEOUT(log.Count(QStringLiteral("socket opened /chat")), 2, 4 * kWaitMs);
    QCOMPARE(log.Lines().mid(0, 4),
             QStringList({QStringLiteral("opened"), QStringLiteral("socket opened /chat"),
                          QStringLiteral("socket closed /chat"), QStringLiteral("closed 1")}));
    platform_.Control(QStringLiteral("DELETE"), QStringLiteral("/events/flood"));
    client->Close();
}
