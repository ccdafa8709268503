/*
 * Emits records from worker threads through Qt signals and checks what reaches the test's own
 * thread, along with the registered type names and the records' default values. initTestCase
 * registers the types before any test runs, because a queued signal can carry only arguments whose
 * types Qt can copy by id. The thread tests share one course: connect, start the worker, let it
 * emit, then poll with a time limit until the record is there. The .moc include at the end is
 * needed because Emitter, a Q_OBJECT class, is declared in a .cpp file.
 */
#include "CrossThreadRecordTest.h"

#include "common/MetaTypes.h"
#include "common/SignalForwarder.h"
#include "model/VLBullet.h"
#include "model/VLGroupMessagePair.h"
#include "model/VLNoticeMessage.h"
#include "model/VLSocketClientConnectState.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

namespace {

// Emits from its own thread, the way the socket client and the database do.
class Emitter : public QObject {
    Q_OBJECT

signals:
    void Bullet(VLBullet bullet);
    void State(VLSocketClientConnectState state);
};

// Each number field has its own thousand, so two swapped fields cannot compare equal: for n = 1
// the ids are 1, 1001, 2001, 3001 and 4001. The read flag is true for odd n, so samples 1 and 2
// cover both values.
VLNoticeMessage SampleNotice(int n)
{
    VLNoticeMessage notice;
    notice.id = n;
    notice.message_type = VLNoticeMessage::kLike;
    notice.message_id = 1000 + n;
    notice.activity_id = 2000 + n;
    notice.group_id = 3000 + n;
    notice.message_from = 4000 + n;
    notice.message_text = QString::fromUtf8("评论 %1").arg(n);
    notice.send_date = NoticeSendDate(1700000000000LL + n);
    notice.read = n % 2 == 1;
    return notice;
}

}  // namespace

void CrossThreadRecordTest::initTestCase()
{
    RegisterMetaTypes();
}

void CrossThreadRecordTest::RegisteredNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("enumeration");
    for (const char* name :
         {"VLOrganization", "VLOrgMember", "VLActivity", "VLBullet", "VLMultimedia", "QiniuUploadParameter",
          "VLGroupMessagePair", "QVector<VLGroupMessagePair>", "VLNoticeMessage", "QVector<VLNoticeMessage>"})
        QTest::newRow(name) << QString::fromLatin1(name) << false;
    QTest::newRow("VLSocketClientConnectState") << QStringLiteral("VLSocketClientConnectState") << true;
}

void CrossThreadRecordTest::RegisteredNames()
{
    QFETCH(QString, name);
    QFETCH(bool, enumeration);
    // The lookup goes by text, so the registered name must match to the letter, including the
    // template form QVector<...>. An unregistered name gives UnknownType, and the failure message
    // then names the row.
    const int id = QMetaType::type(name.toLatin1().constData());
    QVERIFY2(id != QMetaType::UnknownType, qPrintable(name));
    QCOMPARE(bool(QMetaType::typeFlags(id) & QMetaType::IsEnumeration), enumeration);
    // A value can be created and copied by the name alone, as queued calls do.
    void* value = QMetaType::create(id);
    QVERIFY(value);
    // Passing an existing value makes create call the copy constructor instead of the default one.
    void* copy = QMetaType::create(id, value);
    QVERIFY(copy);
    // create allocates on the heap and leaves ownership to the caller, so both values are
    // destroyed under the id that made them.
    QMetaType::destroy(id, copy);
    QMetaType::destroy(id, value);
}

void CrossThreadRecordTest::GroupMessagesFromWorkerThread()
{
    QVector<VLGroupMessagePair> received;
    QThread* receiving_thread = nullptr;
    // The receiver lives in the test's thread, which makes Qt queue the call when another thread
    // emits. It is declared after the variables the lambda captures, so it is destroyed first and
    // the connection ends before they go.
    QObject receiver;
    connect(SignalForwarder::instance(), &SignalForwarder::ReceiveGroupMessages, &receiver,
            [&](QVector<VLGroupMessagePair> pairs) {
                received = pairs;
                receiving_thread = QThread::currentThread();
            });

    QThread* worker = QThread::create([] {
        QVector<VLGroupMessagePair> pairs;
        for (int i = 0; i < 500; ++i)
            pairs.append(VLGroupMessagePair(i, i * 3));
        // An automatic connection compares the emitting thread with the receiver's, not with the
        // thread the forwarder lives in, so this emission is queued.
        emit SignalForwarder::instance()->ReceiveGroupMessages(pairs);
        pairs.clear();  // the receiver holds its own copy
    });
    worker->start();
    // wait blocks without running the event loop, so the lambda has not run yet. The queued call
    // outlives the worker and is delivered while QTRY_COMPARE below processes events.
    QVERIFY(worker->wait(10000));
    delete worker;

    QTRY_COMPARE_WITH_TIMEOUT(received.size(), 500, 10000);
    QCOMPARE(receiving_thread, QThread::currentThread());
    for (int i = 0; i < received.size(); ++i) {
        QCOMPARE(received.at(i).group_id, i);
        QCOMPARE(received.at(i).message_count, i * 3);
    }
}

void CrossThreadRecordTest::NoticesFromWorkerThread()
{
    QSignalSpy spy(SignalForwarder::instance(), &SignalForwarder::NewMessageList);
    QThread* worker = QThread::create([] {
        emit SignalForwarder::instance()->NewMessageList({SampleNotice(1), SampleNotice(2)});
    });
    worker->start();
    QVERIFY(worker->wait(10000));
    delete worker;
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 10000);

    // The spy keeps arguments as QVariants: the first entry is the emission, and its first element
    // is the list.
    const auto notices = spy.first().first().value<QVector<VLNoticeMessage>>();
    QCOMPARE(notices.size(), 2);
    for (int n = 1; n <= 2; ++n) {
        const VLNoticeMessage& got = notices.at(n - 1);
        const VLNoticeMessage want = SampleNotice(n);
        QCOMPARE(got.id, want.id);
        QCOMPARE(got.message_type, want.message_type);
        QCOMPARE(got.message_id, want.message_id);
        QCOMPARE(got.activity_id, want.activity_id);
        QCOMPARE(got.group_id, want.group_id);
        QCOMPARE(got.message_from, want.message_from);
        QCOMPARE(got.message_text, want.message_text);
        QCOMPARE(got.send_date, want.send_date);
        // QDateTime compares instants, so the line above would also pass for a time held in
        // another zone. This one checks that the value still is in UTC.
        QCOMPARE(got.send_date.offsetFromUtc(), 0);
        QCOMPARE(got.read, want.read);
    }
}

void CrossThreadRecordTest::BulletAndStateFromWorkerThread()
{
    Emitter emitter;
    QThread worker;
    // From here on, calls queued to the emitter run in the worker's event loop. An object with a
    // parent could not be moved.
    emitter.moveToThread(&worker);
    worker.start();

    VLBullet received;
    VLSocketClientConnectState state = Disconnected;
    QObject receiver;
    connect(&emitter, &Emitter::Bullet, &receiver, [&](VLBullet bullet) { received = bullet; });
    connect(&emitter, &Emitter::State, &receiver, [&](VLSocketClientConnectState s) { state = s; });

    // The emitter lives in the worker thread, so the lambda is queued there and both signals are
    // emitted from that thread.
    QMetaObject::invokeMethod(&emitter, [&emitter] {
        VLBullet bullet;
        bullet.user_id = 42;
        bullet.nickname = QString::fromUtf8("听众");
        bullet.portrait = QStringLiteral("https://img/p.png");
        bullet.content = QString::fromUtf8("讲得好");
        bullet.color = QColor(255, 255, 0);
        bullet.font_size = 36;
        bullet.time = QDateTime::fromMSecsSinceEpoch(1700000000000LL, Qt::UTC);
        emit emitter.Bullet(bullet);
        emit emitter.State(Connecting);
    });
    // Queued calls to one receiver arrive in the order they were emitted. State was sent after
    // Bullet, so once it is here the bullet has been stored too.
    QTRY_COMPARE_WITH_TIMEOUT(state, Connecting, 10000);
    QCOMPARE(received.user_id, 42);
    QCOMPARE(received.nickname, QString::fromUtf8("听众"));
    QCOMPARE(received.portrait, QStringLiteral("https://img/p.png"));
    QCOMPARE(received.content, QString::fromUtf8("讲得好"));
    QCOMPARE(received.color, QColor(255, 255, 0));
    QCOMPARE(received.font_size, 36);
    QCOMPARE(received.time, QDateTime::fromMSecsSinceEpoch(1700000000000LL, Qt::UTC));
    QVERIFY(received.parent() == nullptr);

    // The thread must have finished before worker goes out of scope, since destroying a running
    // QThread aborts the program.
    worker.quit();
    QVERIFY(worker.wait(10000));
}

void CrossThreadRecordTest::RecordDefaults()
{
    const VLNoticeMessage notice;
    QCOMPARE(notice.id, 0);
    QCOMPARE(notice.message_type, 0);
    QCOMPARE(notice.message_id, 0);
    QCOMPARE(notice.activity_id, 0);
    QCOMPARE(notice.group_id, 0);
    QCOMPARE(notice.message_from, 0);
    QVERIFY(notice.message_text.isEmpty());
    QVERIFY(notice.send_date.isNull());
    QVERIFY(!notice.read);

    // Unlike the notice, whose ids start at 0, a bullet marks an unset user and font size with -1.
    const VLBullet bullet;
    QCOMPARE(bullet.user_id, -1);
    QCOMPARE(bullet.font_size, -1);
    QVERIFY(!bullet.color.isValid());
    QVERIFY(bullet.time.isNull());

    // The numeric values and the four-byte size are fixed here, so reordering the states or
    // changing the underlying type fails the test.
    QCOMPARE(int(Disconnected), 0);
    QCOMPARE(int(VLSocketClientConnectState::Connecting), 1);
    QCOMPARE(int(VLSocketClientConnectState::Connected), 2);
    QCOMPARE(sizeof(VLSocketClientConnectState), size_t(4));
}

void CrossThreadRecordTest::NoticeSendDate()
{
    // The server's instant itself: no shift, converted to local time only
    // where it is shown.
    const QDateTime epoch = ::NoticeSendDate(0);
    // The leading :: is needed because inside this method the plain name finds the test method
    // itself.
    QCOMPARE(epoch.toMSecsSinceEpoch(), qint64(0));
    QCOMPARE(epoch.offsetFromUtc(), 0);
    QCOMPARE(epoch.date(), QDate(1970, 1, 1));
    QCOMPARE(epoch.time(), QTime(0, 0, 0));
    // The 123 milliseconds must survive, so the time may not be cut to whole seconds.
    QCOMPARE(::NoticeSendDate(1700000000123LL).toMSecsSinceEpoch(), 1700000000123LL);
}

#include "CrossThreadRecordTest.moc"
