/*
 * Checks when the client gives up on a slow request, by playing a fake server against
 * NetworkManager. Before each row the server is reset and the three bound settings are removed; a
 * request test then sets a short bound, through a setting or BoundReply, and asks for the
 * organisation list. How a failing reply ended is read inside its finished slot, because it is
 * released after that. The 20 s waits stay below the default idle and whole bounds, so an early
 * end points to the short bound under test.
 */
#include "ReplyBoundTest.h"

#include "ClientPlatform.h"
#include "NetworkTestSupport.h"
#include "common/ServerSettings.h"
#include "common/constants/AppConstants.h"
#include "common/constants/AppSettings.h"
#include "network/NetworkManager.h"
#include "network/ReplyBound.h"
#include "network/ReplyRelease.h"

#include <QNetworkReply>
#include <QPointer>
#include <QSettings>
#include <QTest>

namespace {

const QString kOrgListPath = QStringLiteral("/kqorg-mine-organization/");
const QString kBoundKey = QStringLiteral("network/login_bound_ms");
const QString kIdleBoundKey = QStringLiteral("network/idle_bound_ms");
const QString kWholeBoundKey = QStringLiteral("network/request_bound_ms");

// How a bounded reply ended, as its slot saw it.
struct Ending {
    bool finished = false;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    // Tells a cancel by the bound from other cancels, which carry the same OperationCanceledError.
    bool expired = false;
};

// Bounds the reply at 300 ms and waits for its slot.
Ending RunBounded(QNetworkReply* reply)
{
    Ending ending;
    BoundReply(reply, 300);
    QObject::connect(reply, &QNetworkReply::finished, [&ending, reply]() {
        // Declared first so that it is destroyed last: the reply is released only after its error
        // and expiry have been read.
        const ReplyRelease release(reply);
        ending.finished = true;
        ending.error = reply->error();
        ending.expired = BoundExpired(reply);
    });
    // Runs the event loop until the slot has been called; on a time-out finished stays false for
    // the caller to check.
    if (!QTest::qWaitFor([&]() { return ending.finished; }, 20000)) {
        qWarning("the bounded reply did not finish");
    }
    return ending;
}

// Opens the user settings afresh on each call. Instances in one process on the same location see
// each other's changes at once, so a value set through one temporary is there for the next.
QSettings AppSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kApplicationName);
}

}  // namespace

void ReplyBoundTest::initTestCase()
{
    platform_ = vltest::StartClientPlatform();
    QVERIFY(platform_);
}

void ReplyBoundTest::init()
{
    platform_->Reset();
    // Stored values outlive a test and even the process, so a bound left by the row before would
    // change this one's timing.
    for (const QString& key : {kBoundKey, kIdleBoundKey, kWholeBoundKey})
        AppSettings().remove(key);
}

void ReplyBoundTest::cleanupTestCase()
{
    for (const QString& key : {kBoundKey, kIdleBoundKey, kWholeBoundKey})
        AppSettings().remove(key);
    platform_.reset();
}

void ReplyBoundTest::BoundIsASetting_data()
{
    QTest::addColumn<QVariant>("setting");
    QTest::addColumn<int>("login_bound");
    QTest::addColumn<int>("idle_bound");
    QTest::addColumn<int>("whole_bound");
    QTest::newRow("absent") << QVariant() << 20000 << 30000 << 60000;
    // One value goes to all three keys, so here the bounds agree, while the rows that fall back
    // show each key's own default.
    QTest::newRow("set") << QVariant(QStringLiteral("1500")) << 1500 << 1500 << 1500;
    QTest::newRow("zero") << QVariant(QStringLiteral("0")) << 20000 << 30000 << 60000;
    QTest::newRow("negative") << QVariant(QStringLiteral("-5")) << 20000 << 30000 << 60000;
    QTest::newRow("not a number") << QVariant(QStringLiteral("soon")) << 20000 << 30000 << 60000;
    // 4294967296 is 2 to the 32nd; cut to 32 bits it would become 0, so it has to be refused and
    // not wrapped.
    QTest::newRow("past an int") << QVariant(QStringLiteral("4294967296")) << 20000 << 30000 << 60000;
}

void ReplyBoundTest::BoundIsASetting()
{
    QFETCH(QVariant, setting);
    QFETCH(int, login_bound);
    QFETCH(int, idle_bound);
    QFETCH(int, whole_bound);
    // An invalid QVariant stands for a missing key: nothing is stored and the defaults must
    // answer.
    if (setting.isValid()) {
        for (const QString& key : {kBoundKey, kIdleBoundKey, kWholeBoundKey})
            AppSettings().setValue(key, setting);
    }
    QCOMPARE(LoginRoadBoundMs(), login_bound);
    QCOMPARE(RequestIdleBoundMs(), idle_bound);
    QCOMPARE(RequestWholeBoundMs(), whole_bound);
}

void ReplyBoundTest::SilentReplyEndsAtTheBound_data()
{
    QTest::addColumn<int>("stall_after");
    QTest::newRow("no answer at all") << -1;
    QTest::newRow("a body that never ends") << 4;
}

void ReplyBoundTest::SilentReplyEndsAtTheBound()
{
    QFETCH(int, stall_after);
    platform_->SetHangingReply(QStringLiteral("GET"), kOrgListPath, stall_after, "[{\"id\":1}]");
    const Ending ending = RunBounded(NetworkManager::instance()->GetMyOrgList());
    QVERIFY(ending.finished);
    QCOMPARE(ending.error, QNetworkReply::OperationCanceledError);
    QVERIFY(ending.expired);
    QCOMPARE(platform_->Requests(kOrgListPath).size(), 1);
}

void ReplyBoundTest::ReplyInTimeIsLeftAlone()
{
    platform_->SetReply(QStringLiteral("GET"), kOrgListPath, 500, "{}");
    const Ending failed = RunBounded(NetworkManager::instance()->GetMyOrgList());
    QVERIFY(failed.finished);
    // A server error that comes within 300 ms keeps its own code and does not count as expired.
    QCOMPARE(failed.error, QNetworkReply::InternalServerError);
    QVERIFY(!failed.expired);

    // Kept past its bound, a finished reply stays as it ended.
    platform_->SetReply(QStringLiteral("GET"), kOrgListPath, 200, "[]");
    QPointer<QNetworkReply> answered = NetworkManager::instance()->GetMyOrgList();
    BoundReply(answered, 300);
    QVERIFY(nettest::WaitFinished(answered));
    // Watches for 600 ms, twice the bound: qWaitFor returns false when the condition stays untrue
    // for the whole time, so the negated result is the pass.
    QVERIFY(!QTest::qWaitFor([&]() { return BoundExpired(answered); }, 600));
    QCOMPARE(answered->error(), QNetworkReply::NoError);
    QCOMPARE(answered->readAll(), QByteArray("[]"));
    // A released reply takes its bound along.
    answered->deleteLater();
    QTRY_VERIFY(!answered);
}

void ReplyBoundTest::IdleRequestFails_data()
{
    QTest::addColumn<int>("stall_after");
    QTest::newRow("no answer at all") << -1;
    QTest::newRow("a body that stops") << 4;
}

void ReplyBoundTest::IdleRequestFails()
{
    QFETCH(int, stall_after);
    // Stored before the request goes out. The whole bound keeps its 60 s, so an end within the 20
    // s wait comes from these 300 ms.
    AppSettings().setValue(kIdleBoundKey, 300);
    platform_->SetHangingReply(QStringLiteral("GET"), kOrgListPath, stall_after, "[{\"id\":1}]");
    QNetworkReply* reply = NetworkManager::instance()->GetMyOrgList();
    // No bound of its own: the request's idle bound ends it. The API client
    // releases a failed reply, so its slot reads it.
    bool finished = false;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QObject::connect(reply, &QNetworkReply::finished, [&finished, &error, reply]() {
        const ReplyRelease release(reply);
        finished = true;
        error = reply->error();
    });
    QTRY_VERIFY_WITH_TIMEOUT(finished, 20000);
    QCOMPARE(error, QNetworkReply::OperationCanceledError);
    QCOMPARE(platform_->Requests(kOrgListPath).size(), 1);
}

void ReplyBoundTest::TricklingRequestEndsAtItsWholeBound_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ends_in_time");
    // One byte every 100 ms against a whole bound of 1500 ms (the idle bound
    // stays at its 30 s, which a trickle never meets).
    QTest::newRow("a reply that would take minutes") << QByteArray(2000, ' ') + "[]" << false;
    // Four bytes at 100 ms each take about 0.4 s, well under 1500 ms; the 2002 bytes above would
    // need about 200 s.
    QTest::newRow("a short reply that trickles") << QByteArray("[{}]") << true;
}

void ReplyBoundTest::TricklingRequestEndsAtItsWholeBound()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, ends_in_time);
    AppSettings().setValue(kWholeBoundKey, 1500);
    platform_->SetTricklingReply(QStringLiteral("GET"), kOrgListPath, body, 100);
    QNetworkReply* reply = NetworkManager::instance()->GetMyOrgList();
    Ending ending;
    QByteArray read;
    QObject::connect(reply, &QNetworkReply::finished, [&ending, &read, reply]() {
        const ReplyRelease release(reply);
        ending.finished = true;
        ending.error = reply->error();
        // No BoundReply was called here: the request's own whole bound reports through the same
        // BoundExpired.
        ending.expired = BoundExpired(reply);
        read = reply->readAll();
    });
    QTRY_VERIFY_WITH_TIMEOUT(ending.finished, 20000);
    QCOMPARE(ending.expired, !ends_in_time);
    QCOMPARE(ending.error, ends_in_time ? QNetworkReply::NoError : QNetworkReply::OperationCanceledError);
    if (ends_in_time)
        QCOMPARE(read, body);
    QCOMPARE(platform_->Requests(kOrgListPath).size(), 1);
}
