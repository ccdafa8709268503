#include "ChatFloodTest.h"

#include "RealtimeTestSupport.h"
#include "common/SignalForwarder.h"
#include "realtime/VLSocketClient.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>

using namespace realtimetest;

namespace {

constexpr int kUser = 4711;
constexpr qint64 kFirstLike = 20000000;
// Pings every second; the timeout leaves room for what TCP holds of the
// flood's window ahead of a ping, read at the consumers' pace.
constexpr int kPingIntervalMs = 1000;
constexpr int kPingTimeoutMs = 8000;
// The flood offers far more than the consumers take, with no more than this
// unacknowledged at once: what the client does not read waits in TCP.
constexpr int kFloodWindow = 10000;
constexpr int kFloodSeconds = 6;

qint64 Number(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toVariant().toLongLong();
}

}  // namespace

void ChatFloodTest::initTestCase()
{
    vltest::FakePlatform::Options options;
    options.ping_interval_ms = kPingIntervalMs;
    options.ping_timeout_ms = kPingTimeoutMs;
    platform_ = std::make_unique<vltest::FakePlatform>(options);
    QVERIFY(StartPlatform(platform_.get()));
}

void ChatFloodTest::cleanupTestCase()
{
    VLSocketClient::instance()->Disconnect();
    platform_.reset();
}

void ChatFloodTest::SlowConsumersHoldBackTheReading()
{
    // Millions of envelope lines would only slow the flood down.
    QLoggingCategory::setFilterRules(QStringLiteral("vl.realtime.debug=false"));
    // Handed on by the network thread, and taken by a consumer on this
    // thread that spends 100 us on each notice: what waits between them is
    // what the client holds.
    std::atomic<qint64> handed_on{0};
    qint64 taken = 0;
    qint64 most_waiting = 0;
    const QMetaObject::Connection counting = connect(
        SignalForwarder::instance(), &SignalForwarder::NewMessageList, this,
        [&handed_on](const QVector<VLNoticeMessage>& notices) { handed_on += notices.size(); },
        Qt::DirectConnection);
    const QMetaObject::Connection consuming = connect(
        SignalForwarder::instance(), &SignalForwarder::NewMessageList, this,
        [&](const QVector<VLNoticeMessage>& notices) {
            most_waiting = std::max(most_waiting, handed_on - taken);
            QThread::usleep(static_cast<unsigned long>(100 * notices.size()));
            taken += notices.size();
        },
        Qt::QueuedConnection);

    VLSocketClient::instance()->Connect(kUser, "s");
    QTRY_VERIFY_WITH_TIMEOUT(!ChatEnvelopes(*platform_).isEmpty(), kConnectWaitMs);
    const int connections = platform_->Handshakes(QStringLiteral("/chat")).size();
    platform_->Control(QStringLiteral("POST"), QStringLiteral("/events/flood"),
                       QJsonObject{{QStringLiteral("per_second"), 100000},
                                   {QStringLiteral("seconds"), kFloodSeconds},
                                   {QStringLiteral("window"), kFloodWindow},
                                   {QStringLiteral("first_id"), kFirstLike},
                                   {QStringLiteral("receiver"), kUser}});
    QJsonObject flood;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(flood = platform_->Control(QStringLiteral("GET"), QStringLiteral("/events/flood")).toObject())
             .value(QStringLiteral("running"))
             .toBool(),
        4 * kConnectWaitMs);
    const qint64 emitted = Number(flood, "emitted");
    // Every envelope emitted is acknowledged and reaches this thread.
    QTRY_COMPARE_WITH_TIMEOUT(
        Number(platform_->Control(QStringLiteral("GET"), QStringLiteral("/events/flood")).toObject(),
               "acked"),
        emitted, 4 * kConnectWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(taken, emitted, 4 * kConnectWaitMs);
    platform_->Control(QStringLiteral("DELETE"), QStringLiteral("/events/flood"));
    disconnect(counting);
    disconnect(consuming);
    QLoggingCategory::setFilterRules(QString());

    // The consumers could not keep up with what was offered.
    QVERIFY2(emitted > 3 * kFloodWindow, qPrintable(QString::number(emitted)));
    QVERIFY2(most_waiting <= VLSocketClient::kChatBacklogBound, qPrintable(QString::number(most_waiting)));
    QVERIFY(most_waiting > 0);
    // The same connection answered every ping meanwhile.
    QCOMPARE(platform_->Handshakes(QStringLiteral("/chat")).size(), connections);
    QCOMPARE(platform_->ConnectedClients(QStringLiteral("/chat")), 1);
}
