/*
 * Exercises the client's "/edu" connection in both directions against a fake platform. For the
 * outgoing direction, each data row pairs a call on the VLSocketClient singleton with a check of
 * the envelope the platform recorded; for the incoming one, envelopes are serialized here, pushed
 * by the platform and observed through the client's signals. One platform serves the whole class,
 * while init() clears its record and connects afresh for each test and each row, so "one envelope"
 * or "one handshake" refers to the current row alone.
 */
#include "ClassroomTest.h"

#include "RealtimeTestSupport.h"
#include "realtime/VLSocketClient.h"
#include "realtime/rules/ClassroomEnvelope.h"

#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace realtimetest;

namespace {

// Log-in, connection and context author share this id, so the user id of an envelope and the
// author of a bullet are both compared with it.
constexpr int kUser = 4242;

eduproto::CONTEXT ReportContext(bool with_author)
{
    eduproto::CONTEXT context;
    context.set_groupid(7);
    context.set_activityid(12);
    // Calling mutable_activityauthor() is enough to mark the field as present, even if nothing is
    // set in it. It is therefore called only inside this branch, and the context without an author
    // really lacks the field.
    if (with_author) {
        eduproto::Client* author = context.mutable_activityauthor();
        author->set_userid(kUser);
        author->set_nickname("Presenter");
        author->set_alias("Presenter");
    }
    context.mutable_file()->set_id(34);
    return context;
}

using Send = std::function<void(const eduproto::CONTEXT&)>;
using Check = std::function<void(const eduproto::VLEDUMSG&)>;

}  // namespace

// The macro has to stand at global scope, outside the unnamed namespace. Test columns travel as
// QVariant, which needs both function types registered before addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(Send)
Q_DECLARE_METATYPE(Check)

void ClassroomTest::initTestCase()
{
    QVERIFY(StartPlatform(&platform_));
    LogIn(kUser, QStringLiteral("Presenter"));
}

void ClassroomTest::init()
{
    // Clearing comes before connecting: a later test expects exactly one "/edu" handshake, its
    // own, so earlier ones must be gone and this one must stay on record.
    platform_.Reset();
    VLSocketClient::instance()->Connect(kUser, "s");
    // The tests send or push as their first step, so the connection has to be up when init()
    // returns.
    QTRY_COMPARE_WITH_TIMEOUT(platform_.ConnectedClients(QStringLiteral("/edu")), 1, kWaitMs);
}

void ClassroomTest::cleanup()
{
    VLSocketClient::instance()->Disconnect();
}

void ClassroomTest::cleanupTestCase()
{
    platform_.Stop();
}

void ClassroomTest::SendsClassroomMessages_data()
{
    QTest::addColumn<bool>("with_author");
    QTest::addColumn<Send>("send");
    QTest::addColumn<Check>("check");

    // The caller counts pages from 0 and the envelope from 1: SendSlideJump(0) must arrive as
    // index 1. The event's time is compared exactly with the envelope's, which two separate clock
    // readings a millisecond apart would fail.
    QTest::newRow("slide jump to the first page")
        << true << Send([](const eduproto::CONTEXT& c) { VLSocketClient::instance()->SendSlideJump(0, c); })
        << Check([](const eduproto::VLEDUMSG& m) {
               QCOMPARE(m.msgcontent(0).msgevent_size(), 1);
               const eduproto::MSGEVENT& e = m.msgcontent(0).msgevent(0);
               QCOMPARE(e.type(), eduproto::EVENT_JUMP);
               QCOMPARE(e.slidejump().to().index(), 1);
               QCOMPARE(e.time(), m.whencreated());
           });
    QTest::newRow("live on") << true << Send([](const eduproto::CONTEXT& c) {
        VLSocketClient::instance()->SendEduMessage(eduproto::T_EVENT, c, LiveOnEventJson());
    }) << Check([](const eduproto::VLEDUMSG& m) {
        QCOMPARE(m.msgcontent(0).msgevent(0).type(), eduproto::EVENT_LIVEON);
        QVERIFY(!m.msgcontent(0).msgevent(0).has_slidejump());
    });
    QTest::newRow("live off") << true << Send([](const eduproto::CONTEXT& c) {
        VLSocketClient::instance()->SendEduMessage(eduproto::T_EVENT, c, LiveOffEventJson());
    }) << Check([](const eduproto::VLEDUMSG& m) {
        QCOMPARE(m.msgcontent(0).msgevent(0).type(), eduproto::EVENT_LIVEOFF);
    });
    // The JSON holds only the text. The author expected below can come only from the context's
    // activity author, whose id and nickname are copied into the bullet.
    QTest::newRow("bullet") << true << Send([](const eduproto::CONTEXT& c) {
        VLSocketClient::instance()->SendEduMessage(
            eduproto::T_BULLET, c, QJsonObject{{QStringLiteral("bullet"), QString::fromUtf8("讲得好")}});
    }) << Check([](const eduproto::VLEDUMSG& m) {
        QCOMPARE(m.msgcontent(0).msgbullet_size(), 1);
        const eduproto::MSGBULLET& b = m.msgcontent(0).msgbullet(0);
        QCOMPARE(QString::fromStdString(b.content()), QString::fromUtf8("讲得好"));
        QCOMPARE(b.author().userid(), kUser);
        QCOMPARE(b.author().nickname(), std::string("Presenter"));
    });
    // With no author to copy, the bullet still carries the author field, but as a message of zero
    // bytes: present, with nothing set in it.
    QTest::newRow("bullet without a presenter in the context")
        << false << Send([](const eduproto::CONTEXT& c) {
               VLSocketClient::instance()->SendEduMessage(
                   eduproto::T_BULLET, c, QJsonObject{{QStringLiteral("bullet"), QStringLiteral("x")}});
           })
        << Check([](const eduproto::VLEDUMSG& m) {
               QVERIFY(m.msgcontent(0).msgbullet(0).has_author());
               QCOMPARE(m.msgcontent(0).msgbullet(0).author().ByteSizeLong(), size_t(0));
           });
    // The arguments 12, 34 and 5 become activityId, fileId and slideIndex in the query's JSON
    // parameters. The slide index goes out as given, without the step from 0 to 1 that a slide
    // jump makes.
    QTest::newRow("audience query") << true << Send([](const eduproto::CONTEXT& c) {
        VLSocketClient::instance()->QueryUserCount(c, 12, 34, 5);
    }) << Check([](const eduproto::VLEDUMSG& m) {
        QCOMPARE(m.msgcontent(0).msgsys_size(), 1);
        const eduproto::MSGSYS& sys = m.msgcontent(0).msgsys(0);
        QCOMPARE(sys.type(), eduproto::QUERY);
        QCOMPARE(sys.query().type(), eduproto::SLIDE_INFO);
        QCOMPARE(sys.query().method(), eduproto::GET);
        const QByteArray params = QByteArray::fromStdString(sys.query().params());
        QCOMPARE(QJsonDocument::fromJson(params).object(), QJsonObject({{QStringLiteral("activityId"), 12},
                                                                        {QStringLiteral("fileId"), 34},
                                                                        {QStringLiteral("slideIndex"), 5}}));
        // The object comparison ignores white space, so the layout is tested separately. Indented
        // JSON with three members has a line break after the opening brace and after each member,
        // which makes four; compact JSON has none.
        QVERIFY(params.count('\n') >= 4);
    });
    // Kind 9 matches no known message, yet an envelope goes out: the test waits for one and
    // expects a single content block with nothing in it.
    QTest::newRow("unknown kind") << true << Send([](const eduproto::CONTEXT& c) {
        VLSocketClient::instance()->SendEduMessage(9, c, QJsonObject());
    }) << Check([](const eduproto::VLEDUMSG& m) { QCOMPARE(m.msgcontent(0).ByteSizeLong(), size_t(0)); });
}

void ClassroomTest::SendsClassroomMessages()
{
    QFETCH(bool, with_author);
    QFETCH(Send, send);
    QFETCH(Check, check);

    const eduproto::CONTEXT context = ReportContext(with_author);
    // Taken before sending, so that the creation time must lie between two readings of the same
    // clock. Both ends are inclusive because all of it can happen within one millisecond.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    send(context);
    QTRY_COMPARE_WITH_TIMEOUT(EduEnvelopes(platform_).size(), 1, kWaitMs);
    const eduproto::VLEDUMSG m = EduEnvelopes(platform_).first();

    // What every envelope carries, whatever the user's part in the report.
    QCOMPARE(m.routetype(), eduproto::C2S);
    QCOMPARE(m.role(), eduproto::SPEAKER);
    QCOMPARE(m.userid(), kUser);
    QCOMPARE(m.version(), std::string("0.1"));
    QVERIFY(m.whencreated() >= before && m.whencreated() <= QDateTime::currentMSecsSinceEpoch());
    // Comparing the serialized bytes covers every field of the context at once, including whether
    // the author is present.
    QCOMPARE(m.context().SerializeAsString(), context.SerializeAsString());
    QCOMPARE(m.msgcontent_size(), 1);
    // A QCOMPARE that fails inside the check returns from the lambda only, not from this function.
    // The call stands last so that no further step runs on an envelope already found wrong.
    check(m);
}

void ClassroomTest::HandsOnBulletsAndAudienceInOrder()
{
    // Both signals append to one list, which keeps their order relative to each other; a list for
    // each signal would lose it.
    QStringList seen;
    connect(VLSocketClient::instance(), &VLSocketClient::ReceiveBullet, this,
            [&seen](const VLBullet& b) { seen.append(QStringLiteral("bullet ") + b.content); });
    connect(VLSocketClient::instance(), &VLSocketClient::UpdateUserCount, this,
            [&seen](int users, int activity, int file) {
                seen.append(QStringLiteral("audience %1 %2 %3").arg(users).arg(activity).arg(file));
            });

    eduproto::VLEDUMSG envelope;
    eduproto::MSGCONTENT* first = envelope.add_msgcontent();
    // Bullets are taken after the block's system messages.
    eduproto::MSGBULLET* a = first->add_msgbullet();
    // The text starts with the author's alias and a full-width colon. The client cuts that prefix
    // off, so "first" is what arrives.
    a->set_content("Alias：first");
    a->mutable_author()->set_alias("Alias");
    eduproto::MSGSYS* answer = first->add_msgsys();
    answer->set_type(eduproto::QUERY);
    answer->mutable_query()->set_type(eduproto::SLIDE_INFO);
    answer->mutable_query()->set_params(R"({"activityId": 12, "fileId": 34})");
    answer->mutable_query()->set_content(R"({"userCount": 17})");
    // This query names no type, so it is not taken as slide information: its count of 99 appears
    // nowhere in the expected list.
    eduproto::MSGSYS* other_query = first->add_msgsys();
    other_query->set_type(eduproto::QUERY);
    other_query->mutable_query()->set_content(R"({"userCount": 99})");
    eduproto::MSGCONTENT* second = envelope.add_msgcontent();
    // Without an author there is no prefix to cut, and the text arrives unchanged.
    second->add_msgbullet()->set_content("second");
    eduproto::MSGSYS* no_count = second->add_msgsys();
    no_count->set_type(eduproto::QUERY);
    no_count->mutable_query()->set_type(eduproto::SLIDE_INFO);
    no_count->mutable_query()->set_params(R"({"activityId": 12, "fileId": 34})");
    // Content that is not JSON does not suppress the report: the ids still come from the
    // parameters, and the audience is given as 0.
    no_count->mutable_query()->set_content("not json");
    std::string bytes;
    QVERIFY(envelope.SerializeToString(&bytes));

    // Unreadable bytes first: only logged, and the connection stays.
    platform_.PushEvent(QStringLiteral("/edu"), QStringLiteral("vlEduProto"), QByteArray("\x0a\xff\x01", 3));
    platform_.PushEvent(QStringLiteral("/edu"), QStringLiteral("vlEduProto"),
                        QByteArray::fromStdString(bytes));

    // Blocks are handled one after the other, not all system messages of the envelope first: block
    // one gives 17 and then its bullet, block two gives 0 and then its own.
    const QStringList expected{QStringLiteral("audience 17 12 34"), QStringLiteral("bullet first"),
                               QStringLiteral("audience 0 12 34"), QStringLiteral("bullet second")};
    QTRY_COMPARE_WITH_TIMEOUT(seen.size(), expected.size(), kWaitMs);
    QCOMPARE(seen, expected);
    // Had the unreadable bytes cost the connection, the client's reconnecting would show here as a
    // second handshake.
    QCOMPARE(platform_.Handshakes(QStringLiteral("/edu")).size(), 1);
}
