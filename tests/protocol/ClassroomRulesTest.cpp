/*
 * Checks the classroom messages in both directions against expectations written as protobuf text.
 * For sending, JSON event and query objects go through BuildClassroomEnvelope with a context and a
 * fixed time, and the result is compared field by field and as bytes. For receiving, text forms
 * are parsed into protobuf messages and handed to the readers for audience counts and bullets, or
 * to the envelope walk. Most checks are table driven: the _data slot declares columns and rows,
 * and its partner fetches them by the same names and types, so a column and its QFETCH must change
 * together.
 */
#include "ClassroomRulesTest.h"

#include <QJsonDocument>
#include <QTest>

#include <google/protobuf/util/message_differencer.h>

#include "ProtocolTestHelpers.h"
#include "realtime/rules/AudienceCount.h"
#include "realtime/rules/BulletRules.h"
#include "realtime/rules/ClassroomEnvelope.h"
#include "realtime/rules/ClassroomEnvelopeWalk.h"

using protocoltest::FromText;
using protocoltest::Hex;
using protocoltest::TextOf;

namespace {

// Passed in as the current time, so that the times in the envelope can be compared exactly; the
// event rows below repeat the number in their text form.
constexpr qint64 kNow = Q_INT64_C(1700000000123);

// Builds the context shared by ReportContext and OutgoingEnvelope. Its ids are all different (7,
// 12, 5, 34), so that two swapped arguments show up as a mismatch. The author here is also the one
// the bullet row expects.
eduproto::CONTEXT PresenterContext()
{
    return BuildReportContext(
        7, 12, BuildClassroomClient(5, QStringLiteral("张三"), QStringLiteral("https://img/p.png")),
        BuildClassroomFile(34, QStringLiteral("报告.pdf"), 2048, QStringLiteral("md5sum"),
                           QStringLiteral("https://cdn.example"), QStringLiteral("docs/r.pdf")));
}

}  // namespace

void ClassroomRulesTest::ReportContext()
{
    const eduproto::CONTEXT context = PresenterContext();
    const auto expected = FromText<eduproto::CONTEXT>(QStringLiteral(R"(
        groupId: 7 activityId: 12
        activityAuthor { userid: 5 nickname: "张三" portraitQC: "https://img/p.png" alias: "张三" }
        file { url: "https://cdn.example/docs/r.pdf" id: 34 name: "报告.pdf" size: 2048 hash: "md5sum" })"));
    // On failure the actual message is printed as text, since Equals itself reports nothing but
    // true or false.
    QVERIFY2(google::protobuf::util::MessageDifferencer::Equals(context, expected),
             qPrintable(TextOf(context)));
    // The circle name, the format and the page count stay unset.
    QVERIFY(context.groupname().empty());
    QVERIFY(context.file().format().empty());
    QCOMPARE(context.file().npages(), 0);
    // Negative 32-bit user ids are sign-extended.
    QCOMPARE(BuildClassroomClient(-2, QString(), QString()).userid(), Q_INT64_C(-2));
}

// Sizes are 64-bit in the client but compared as a signed 32-bit number in the message, so large
// files wrap instead of being clamped or refused.
void ClassroomRulesTest::ReportFileSizeKeepsLow32Bits_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("expected");
    QTest::newRow("small") << Q_INT64_C(5) << 5;
    // 0x100000005 is 4 GiB plus 5; dropping the upper half leaves 5.
    QTest::newRow("over 4 GiB") << Q_INT64_C(0x100000005) << 5;
    // With all 32 low bits set, the signed reading is -1, so a reader of this field can meet
    // negative sizes.
    QTest::newRow("all low bits") << Q_INT64_C(0xFFFFFFFF) << -1;
    QTest::newRow("sign bit") << Q_INT64_C(0x80000000) << int(0x80000000u);
}

void ClassroomRulesTest::ReportFileSizeKeepsLow32Bits()
{
    QFETCH(qint64, size);
    QFETCH(int, expected);
    QCOMPARE(BuildClassroomFile(1, QString(), size, QString(), QString(), QString()).size(), expected);
}

// Each row gives a message kind, the JSON for it, whether the context has an author, and the
// expected content block in protobuf text form. The kind travels as int because a test column
// needs a type known to Qt's meta-type system.
void ClassroomRulesTest::OutgoingEnvelope_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<bool>("presenter");
    QTest::addColumn<QString>("block");

    // The raw string keeps \n and \" as written; the protobuf text parser turns them into line
    // breaks and quotes. The expected params are therefore indented JSON text with a final line
    // break, carried inside a string field.
    QTest::newRow("audience query")
        << int(eduproto::T_SYS) << AudienceCountQueryJson(12, 34, 1) << true
        << "msgSys { type: QUERY query { type: SLIDE_INFO method: GET params: "
           R"("{\n    \"activityId\": 12,\n    \"fileId\": 34,\n    \"slideIndex\": 1\n}\n" } })";
    // The queryType in the JSON has no effect here: a query block is built for the QUERY type and
    // not for ERROR.
    QTest::newRow("system message other than query")
        << int(eduproto::T_SYS) << QJsonObject{{"type", 20}, {"queryType", 1}} << true
        << "msgSys { type: ERROR }";
    // An absent type still yields a msgSys entry, just an empty one, which differs from the blocks
    // without any entry further down.
    QTest::newRow("system message without type")
        << int(eduproto::T_SYS) << QJsonObject() << true << "msgSys {}";
    // The event JSON carries no time of its own into the result; the expected time is the kNow
    // handed to BuildClassroomEnvelope.
    QTest::newRow("live on") << int(eduproto::T_EVENT) << LiveOnEventJson() << true
                             << "msgEvent { type: EVENT_LIVEON time: 1700000000123 }";
    QTest::newRow("live off") << int(eduproto::T_EVENT) << LiveOffEventJson() << true
                              << "msgEvent { type: EVENT_LIVEOFF time: 1700000000123 }";
    // Pages count from 0 in the argument and from 1 in the message, so 0 becomes index 1 and, in
    // the next row, 4 becomes index 5.
    QTest::newRow("slide jump to first page")
        << int(eduproto::T_EVENT) << SlideJumpEventJson(0) << true
        << "msgEvent { type: EVENT_JUMP time: 1700000000123 slideJump { to { index: 1 } } }";
    QTest::newRow("slide jump to fifth page")
        << int(eduproto::T_EVENT) << SlideJumpEventJson(4) << true
        << "msgEvent { type: EVENT_JUMP time: 1700000000123 slideJump { to { index: 5 } } }";
    // A slideTo value matters for a jump alone; with another event type no slideJump is added.
    QTest::newRow("slide number without jump type")
        << int(eduproto::T_EVENT) << QJsonObject{{"type", 1}, {"slideTo", 3}} << true
        << "msgEvent { type: EVENT_LIVEON time: 1700000000123 }";
    // The bullet's author is taken from the context's activityAuthor, while the name inside the
    // content comes from the nickname passed to BulletMessageJson. The two are separate inputs
    // that happen to agree here.
    QTest::newRow("bullet")
        << int(eduproto::T_BULLET) << BulletMessageJson(QStringLiteral("张三"), QStringLiteral("好")) << true
        << R"(msgBullet { author { userid: 5 nickname: "张三" portraitQC: "https://img/p.png"
                                  alias: "张三" } content: "张三：好" })";
    // Without an author in the context the bullet still has an author field, present but empty.
    // The comparison tells this apart from a missing author.
    QTest::newRow("bullet without presenter")
        << int(eduproto::T_BULLET) << BulletMessageJson(QStringLiteral("张三"), QStringLiteral("好")) << false
        << R"(msgBullet { author {} content: "张三：好" })";
    // For these kinds the envelope still holds one content block with nothing set, not zero
    // blocks; OutgoingEnvelope checks the count for each row.
    QTest::newRow("configuration kind sends an empty block")
        << int(eduproto::T_CONFIG) << QJsonObject() << true << "";
    QTest::newRow("comment kind sends an empty block")
        << int(eduproto::T_COMMENT) << QJsonObject() << true << "";
}

// Builds one envelope per row and checks first the header fields that do not depend on the kind,
// then the single content block, then the round trip through bytes.
void ClassroomRulesTest::OutgoingEnvelope()
{
    QFETCH(int, kind);
    QFETCH(QJsonObject, json);
    QFETCH(bool, presenter);
    QFETCH(QString, block);
    eduproto::CONTEXT context = PresenterContext();
    // Removing the author changes the context before the envelope is built, so the later
    // comparison of contexts also shows that the builder does not fill the gap.
    if (!presenter) {
        context.clear_activityauthor();
    }

    // The 5 is the sender's user id and comes back as userid; it is passed separately from the
    // context, whose author may have been cleared.
    const eduproto::VLEDUMSG envelope = BuildClassroomEnvelope(kind, context, json, 5, kNow);
    QCOMPARE(envelope.routetype(), eduproto::C2S);
    QCOMPARE(envelope.userid(), Q_INT64_C(5));
    QCOMPARE(envelope.role(), eduproto::SPEAKER);
    QCOMPARE(QString::fromStdString(envelope.version()), QStringLiteral("0.1"));
    QCOMPARE(envelope.whencreated(), kNow);
    QVERIFY(envelope.debuginfo().empty());
    QVERIFY(google::protobuf::util::MessageDifferencer::Equals(envelope.context(), context));
    QCOMPARE(envelope.msgcontent_size(), 1);
    // An empty block text parses to a message with no fields set, which is what the configuration
    // and comment rows expect.
    const auto expected = FromText<eduproto::MSGCONTENT>(block);
    QVERIFY2(google::protobuf::util::MessageDifferencer::Equals(envelope.msgcontent(0), expected),
             qPrintable(TextOf(envelope.msgcontent(0))));

    // What goes on the wire parses back to the same envelope.
    eduproto::VLEDUMSG parsed;
    QVERIFY(parsed.ParseFromString(envelope.SerializeAsString()));
    QCOMPARE(Hex(parsed.SerializeAsString()), Hex(envelope.SerializeAsString()));
}

// The text is compared character by character: indentation by four spaces, the order of the keys
// and the final line break are all part of the expectation.
void ClassroomRulesTest::AudienceQueryParamsText_data()
{
    QTest::addColumn<int>("activity_id");
    QTest::addColumn<int>("file_id");
    QTest::addColumn<int>("slide_index");
    QTest::addColumn<QString>("text");
    QTest::newRow("report") << 12 << 34 << 5
                            << "{\n    \"activityId\": 12,\n    \"fileId\": 34,\n    \"slideIndex\": 5\n}\n";
    // Ids of 0 are written out like other numbers; the keys are not left out.
    QTest::newRow("timer slide")
        << 0 << 0 << 1 << "{\n    \"activityId\": 0,\n    \"fileId\": 0,\n    \"slideIndex\": 1\n}\n";
    // JSON numbers are doubles in Qt, so this row makes sure that the largest int still appears in
    // full digits and not in exponent form.
    QTest::newRow("extreme ids")
        << -1 << 2147483647 << 1
        << "{\n    \"activityId\": -1,\n    \"fileId\": 2147483647,\n    \"slideIndex\": 1\n}\n";
}

// Checks the parameter text by itself and then as carried by the query JSON. The numbers 40, 1 and
// 0 are the ones that OutgoingEnvelope expects to come out as QUERY, SLIDE_INFO and GET, so
// changing them here means changing the envelope rows too.
void ClassroomRulesTest::AudienceQueryParamsText()
{
    QFETCH(int, activity_id);
    QFETCH(int, file_id);
    QFETCH(int, slide_index);
    QFETCH(QString, text);
    // The leading :: is needed: inside this member function the bare name would find the test slot
    // and not the function under test.
    QCOMPARE(::AudienceQueryParamsText(activity_id, file_id, slide_index), text);
    const QJsonObject query = AudienceCountQueryJson(activity_id, file_id, slide_index);
    QCOMPARE(query.value("type").toInt(), 40);
    QCOMPARE(query.value("queryType").toInt(), 1);
    QCOMPARE(query.value("queryMethod").toInt(), 0);
    QCOMPARE(query.value("queryParams").toString(), text);
}

// Separates two outcomes. A message that is no slide query answer yields no value at all, while an
// answer with unreadable parts still yields a value, with 0 for what could not be read.
void ClassroomRulesTest::AudienceCountAnswer_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("answers");
    QTest::addColumn<int>("user_count");
    QTest::addColumn<int>("activity_id");
    QTest::addColumn<int>("file_id");

    // The backslashes stay in the raw string for the protobuf text parser, which removes them and
    // leaves plain JSON in params.
    const QString params =
        QStringLiteral(R"(params: "{\"activityId\": 12, \"fileId\": 34, \"slideIndex\": 1}")");
    // Wraps the varying part in a valid answer for activity 12 and file 34, so that a row differs
    // from the good case in one respect.
    const auto answer_with = [&params](const QString& rest) {
        return QString(QStringLiteral("type: QUERY query { type: SLIDE_INFO ") + params + QLatin1Char(' ') +
                       rest + QStringLiteral(" }"));
    };
    QTest::newRow("answer") << answer_with(R"(content: "{\"userCount\": 7}")") << true << 7 << 12 << 34;
    // The method is not looked at: POST is accepted as well as an absent one.
    QTest::newRow("any method") << answer_with(R"(method: POST content: "{\"userCount\": 7}")") << true << 7
                                << 12 << 34;
    // Good params and a good count are not enough; with a query type other than SLIDE_INFO the
    // message is not taken as an answer.
    QTest::newRow("query type 0")
        << QString(R"(type: QUERY query { type: ACTIVITYINFO content: "{\"userCount\": 7}" )" + params +
                   QStringLiteral(" }"))
        << false << 0 << 0 << 0;
    QTest::newRow("other member") << "type: QUERY session { reason: \"r\" }" << false << 0 << 0 << 0;
    QTest::newRow("no member") << "type: QUERY" << false << 0 << 0 << 0;
    // The outer type counts too: the same query block under INFO is refused.
    QTest::newRow("other system kind")
        << QString(QStringLiteral("type: INFO query { type: SLIDE_INFO ") + params + QStringLiteral(" }"))
        << false << 0 << 0 << 0;
    // Params and content are read independently, so broken params cost the ids (0 and 0) but leave
    // the count of 7.
    QTest::newRow("params not JSON")
        << R"(type: QUERY query { type: SLIDE_INFO params: "oops" content: "{\"userCount\": 7}" })" << true
        << 7 << 0 << 0;
    // In this and the next three rows the ids survive and the count falls to 0: content that is no
    // object, a missing key, the text "7" and the fraction 7.5 are not converted or rounded.
    QTest::newRow("content a JSON array") << answer_with(R"(content: "[7]")") << true << 0 << 12 << 34;
    QTest::newRow("count missing") << answer_with(R"(content: "{}")") << true << 0 << 12 << 34;
    QTest::newRow("count as text") << answer_with(R"(content: "{\"userCount\": \"7\"}")") << true << 0 << 12
                                   << 34;
    QTest::newRow("count not whole") << answer_with(R"(content: "{\"userCount\": 7.5}")") << true << 0 << 12
                                     << 34;
    // An answer with nothing in it reads as zeros throughout, so a count of 0 can mean an empty
    // audience as well as an unreadable one.
    QTest::newRow("both empty") << "type: QUERY query { type: SLIDE_INFO }" << true << 0 << 0 << 0;
}

// The three numbers are compared when there is an answer; in the refused rows the zeros are mere
// fillers for the columns.
void ClassroomRulesTest::AudienceCountAnswer()
{
    QFETCH(QString, message);
    QFETCH(bool, answers);
    QFETCH(int, user_count);
    QFETCH(int, activity_id);
    QFETCH(int, file_id);
    const std::optional<::AudienceCountAnswer> answer =
        ReadAudienceCountAnswer(FromText<eduproto::MSGSYS>(message));
    QCOMPARE(answer.has_value(), answers);
    if (answer) {
        QCOMPARE(answer->user_count, user_count);
        QCOMPARE(answer->activity_id, activity_id);
        QCOMPARE(answer->file_id, file_id);
    }
}

// The nickname and the text are joined by the full-width colon, whatever they contain. An empty
// nickname leaves the colon in front, and an ASCII colon in the name is kept, so "a:b" with empty
// text gives "a:b" followed by the full-width colon.
void ClassroomRulesTest::BulletSendingText_data()
{
    QTest::addColumn<QString>("nickname");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sent");
    QTest::newRow("nickname and text")
        << QStringLiteral("张三") << QStringLiteral("讲得好") << QStringLiteral("张三：讲得好");
    QTest::newRow("empty nickname") << QString() << QStringLiteral("hi") << QStringLiteral("：hi");
    QTest::newRow("ascii colon kept in name")
        << QStringLiteral("a:b") << QString() << QStringLiteral("a:b：");
}

void ClassroomRulesTest::BulletSendingText()
{
    QFETCH(QString, nickname);
    QFETCH(QString, text);
    QFETCH(QString, sent);
    QCOMPARE(ComposeBulletText(nickname, text), sent);
    // The JSON for sending holds the text already joined, so the name must not be added a second
    // time later on.
    QCOMPARE(BulletMessageJson(nickname, text).value("bullet").toString(), sent);
}

// The rows cover the reverse of the sending text: a leading name with its full-width colon is cut
// from the content. They also cover the choice of the display name, the font sizes and the
// narrowing of the user id.
void ClassroomRulesTest::BulletReading_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("user_id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("portrait");
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("font_size");

    const QString author =
        QStringLiteral(R"(author { userid: 5 nickname: "李四" alias: "小李" portraitQC: "p" } )");
    // The alias is the name shown, not the nickname, although either of them is recognised as a
    // prefix, as the next row shows.
    QTest::newRow("alias prefix") << QString(author + R"(content: "小李：你好")") << 5 << "小李"
                                  << "p"
                                  << "你好" << 28;
    QTest::newRow("nickname prefix") << QString(author + R"(content: "李四：你好")") << 5 << "小李"
                                     << "p"
                                     << "你好" << 28;
    QTest::newRow("no prefix") << QString(author + R"(content: "你好")") << 5 << "小李"
                               << "p"
                               << "你好" << 28;
    // Text a user typed with an ASCII colon is left whole; the separator is the full-width colon
    // alone.
    QTest::newRow("ascii colon is no prefix") << QString(author + R"(content: "小李:你好")") << 5 << "小李"
                                              << "p"
                                              << "小李:你好" << 28;
    // Cutting stops after one prefix: what follows the alias looks like a nickname prefix but
    // belongs to the content.
    QTest::newRow("one prefix only") << QString(author + R"(content: "小李：李四：x")") << 5 << "小李"
                                     << "p"
                                     << "李四：x" << 28;
    QTest::newRow("prefix not at start") << QString(author + R"(content: "x小李：y")") << 5 << "小李"
                                         << "p"
                                         << "x小李：y" << 28;
    // With no author there is no name to match, so the content stays as it came and the id is 0.
    QTest::newRow("no author") << R"(content: "小李：x")" << 0 << ""
                               << ""
                               << "小李：x" << 28;
    // The size rows have no content and therefore expect an empty string; small, medium and large
    // map to 28, 32 and 36.
    QTest::newRow("small") << QString(author + "fontSize: FS_SMALL") << 5 << "小李"
                           << "p"
                           << "" << 28;
    QTest::newRow("medium") << QString(author + "fontSize: FS_MEDIUM") << 5 << "小李"
                            << "p"
                            << "" << 32;
    QTest::newRow("large") << QString(author + "fontSize: FS_LARGE") << 5 << "小李"
                           << "p"
                           << "" << 36;
    // A number without a name in the enum, such as 3 or -1, falls back to 28, the size for small.
    QTest::newRow("unnamed size") << QString(author + "fontSize: 3") << 5 << "小李"
                                  << "p"
                                  << "" << 28;
    QTest::newRow("negative size") << QString(author + "fontSize: -1") << 5 << "小李"
                                   << "p"
                                   << "" << 28;
    // 4294967301 is 2^32 + 5, and the low 32 bits that are kept give 5.
    QTest::newRow("user id over 32 bits") << "author { userid: 4294967301 }" << 5 << ""
                                          << ""
                                          << "" << 28;
    QTest::newRow("negative user id") << "author { userid: -1 }" << -1 << ""
                                      << ""
                                      << "" << 28;
}

// Parses the row's message, sets fields that are meant to be ignored, and compares what
// ReadReceivedBullet returns.
void ClassroomRulesTest::BulletReading()
{
    QFETCH(QString, message);
    QFETCH(int, user_id);
    QFETCH(QString, name);
    QFETCH(QString, portrait);
    QFETCH(QString, content);
    QFETCH(int, font_size);
    auto bullet = FromText<eduproto::MSGBULLET>(message);
    // The bullet's own id, time, colour and font never reach the view.
    bullet.set_id(99);
    bullet.set_time(1);
    bullet.set_color(0x112233);
    bullet.set_font("Arial");
    // A fixed instant unlike the bullet's own time of 1, so the check on read.time shows which of
    // the two was used.
    const QDateTime received = QDateTime(QDate(2024, 3, 1), QTime(4, 0), Qt::UTC);

    const VLBullet read = ReadReceivedBullet(bullet, received);
    QCOMPARE(read.user_id, user_id);
    QCOMPARE(read.nickname, name);
    QCOMPARE(read.portrait, portrait);
    QCOMPARE(read.content, content);
    QCOMPARE(read.font_size, font_size);
    // The colour is a fixed yellow and not the 0x112233 set above.
    QCOMPARE(read.color, QColor(255, 255, 0));
    QCOMPARE(read.time, received);
    // QDateTime compares instants, so equality alone would accept the same moment in another time
    // zone; the zone is checked separately.
    QCOMPARE(read.time.timeSpec(), Qt::UTC);
}

// Fixes the order in which the contents of an envelope are delivered. Blocks are walked one after
// the other; within a block the kinds come as system, config, event, understand, comment, bullet,
// and within a kind the entries keep their order. The text below deliberately lists them
// otherwise.
void ClassroomRulesTest::ReceivedEnvelopeWalkOrder()
{
    const auto sent = FromText<eduproto::VLEDUMSG>(QStringLiteral(R"(
        routeType: S2C
        msgContent {
          msgBullet { content: "b1" }
          msgAck { type: T_BULLET }
          msgComment { slide { index: 1 } }
          msgSys { type: QUERY }
          msgUnderstand { slide { index: 1 } }
          msgEvent { time: 1 }
          msgConfig { clientLimit: 1 }
          msgSys { type: INFO }
        }
        msgContent {}
        msgContent {
          msgBullet { content: "b2" }
          msgSys { type: WARN }
          msgBullet { content: "b3" }
        })"));
    eduproto::VLEDUMSG received;
    // Going through bytes gives the walk a message as it arrives from the network, not one built
    // in memory.
    QVERIFY(received.ParseFromString(sent.SerializeAsString()));

    QStringList order;
    // Each handler appends a label to order, by reference, so the list records the calls of both
    // walks in sequence.
    ClassroomContentHandlers handlers;
    handlers.on_system = [&](const eduproto::MSGSYS& m) {
        order << "sys:" + QString::fromStdString(eduproto::MsgSysType_Name(m.type()));
    };
    handlers.on_config = [&](const eduproto::MSGCONFIG& m) {
        order << QStringLiteral("config:%1").arg(m.clientlimit());
    };
    handlers.on_event = [&](const eduproto::MSGEVENT& m) {
        order << QStringLiteral("event:%1").arg(m.time());
    };
    handlers.on_understand = [&](const eduproto::MSGUNDERSTAND& m) {
        order << QStringLiteral("understand:%1").arg(m.slide().index());
    };
    handlers.on_comment = [&](const eduproto::MSGCOMMENT& m) {
        order << QStringLiteral("comment:%1").arg(m.slide().index());
    };
    handlers.on_bullet = [&](const eduproto::MSGBULLET& m) {
        order << "bullet:" + QString::fromStdString(m.content());
    };
    WalkReceivedClassroomEnvelope(received, handlers);
    // The system messages QUERY and INFO come together although others stood between them, yet
    // WARN waits until b1 of the first block is done: kinds are not gathered across blocks.
    // Neither the msgAck entry nor the empty second block leaves a trace.
    QCOMPARE(order, QStringList({"sys:QUERY", "sys:INFO", "config:1", "event:1", "understand:1", "comment:1",
                                 "bullet:b1", "sys:WARN", "bullet:b2", "bullet:b3"}));

    // Kinds without a handler are skipped, the others still walked in order.
    order.clear();
    // A handler set to nullptr must be tested for before the call, since calling an empty function
    // object would throw.
    handlers.on_system = nullptr;
    handlers.on_config = nullptr;
    handlers.on_event = nullptr;
    handlers.on_understand = nullptr;
    handlers.on_comment = nullptr;
    WalkReceivedClassroomEnvelope(received, handlers);
    QCOMPARE(order, QStringList({"bullet:b1", "bullet:b2", "bullet:b3"}));
}
