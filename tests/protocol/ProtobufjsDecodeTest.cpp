/*
 * Builds chat and classroom envelopes with the client's own builders, serialises them and has a
 * Node script decode the bytes, so that a second protobuf implementation checks the wire form.
 * Each data row carries a message type, the bytes and the JSON expected back. The test starts one
 * Node process per row, writes the request to its standard input and reads the decoded object from
 * its standard output. Both JSON sides are then compared as text. Without the npm module the whole
 * class is skipped.
 */
#include "ProtobufjsDecodeTest.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <google/protobuf/text_format.h>

#include "TestEnvironment.h"
#include "realtime/rules/AudienceCount.h"
#include "realtime/rules/BulletRules.h"
#include "realtime/rules/ChatEnvelopes.h"
#include "realtime/rules/ClassroomEnvelope.h"

namespace {

// Fixed clock for the builders, so the output is repeatable. It needs more than 32 bits, and the
// expected JSON repeats it as the string "1700000000123", so change both together.
constexpr qint64 kNow = Q_INT64_C(1700000000123);

QString ScriptPath()
{
    return QDir(vltest::SourceDir()).filePath(QStringLiteral("tests/protocol/decode_with_protobufjs.js"));
}

QString NodeModules()
{
    return QDir(vltest::SourceDir()).filePath(QStringLiteral("tests/fakeplatform/node_modules/protobufjs"));
}

// Decodes one message with protobufjs; an empty object on failure, with the
// reason in `error`.
QJsonObject DecodeWithProtobufjs(const QString& type, const std::string& bytes, QString* error)
{
    // The request is an array with a single entry. Base64 carries the raw protobuf bytes through
    // JSON, which could not hold them as text.
    const QJsonArray request{QJsonObject{
        {QStringLiteral("type"), type},
        {QStringLiteral("base64"), QString::fromLatin1(QByteArray::fromStdString(bytes).toBase64())},
    }};
    const QDir source(vltest::SourceDir());
    QProcess node;
    node.start(QStringLiteral("node"),
               {ScriptPath(), source.filePath(QStringLiteral("src/protocol/chatServer")),
                source.filePath(QStringLiteral("src/protocol/veloraEdu"))});
    if (!node.waitForStarted(30000)) {
        *error = QStringLiteral("node did not start: ") + node.errorString();
        return {};
    }
    node.write(QJsonDocument(request).toJson(QJsonDocument::Compact));
    // Closing the channel signals end of input; a child that reads its standard input to the end
    // would otherwise wait until the time limit below.
    node.closeWriteChannel();
    // A timeout, a crash and a non-zero exit code are handled alike, with the child's standard
    // error as the reason.
    if (!node.waitForFinished(60000) || node.exitStatus() != QProcess::NormalExit || node.exitCode() != 0) {
        *error = QString::fromUtf8(node.readAllStandardError());
        return {};
    }
    // Output that is not a JSON array gives an empty object here without setting `error`, so it
    // shows up as a mismatch in the caller's comparison.
    return QJsonDocument::fromJson(node.readAllStandardOutput()).array().at(0).toObject();
}

comproto::ZEPMSG ReceivedChatEnvelope()
{
    // The ids exceed 32 bits on purpose: 4294967366 is 2^32 + 70, so cutting it to 32 bits would
    // give 70, the activityId of the other two entries. Mode 99 has to come back as a number, and
    // the empty second block is still expected to get an acknowledgement block of its own.
    comproto::ZEPMSG received;
    google::protobuf::TextFormat::ParseFromString(R"(
        type: S2C version: "0.1" pri: NORMAL receiverId: 8589934597
        zepMsgContent {
          msgActivityList { mode: FANDOM fandomInfo { groupId: 7 activityId: 4294967366 activityAuthor { id: 2 } } }
          msgCommentList { mode: 99 commentId: 21 fandomInfo { activityId: 70 } }
          msgLikeList { mode: FANDOM likeId: 31 fandomInfo { activityId: 70 } }
        }
        zepMsgContent {})",
                                                  &received);
    return received;
}

eduproto::CONTEXT ReportContext()
{
    // The file size 0x100000800 is 2^32 + 2048, and the expected header holds 2048, its low 32
    // bits. The last two arguments are expected joined by a slash as the file's url.
    return BuildReportContext(
        7, 12, BuildClassroomClient(5, QStringLiteral("张三"), QStringLiteral("https://img/p.png")),
        BuildClassroomFile(34, QStringLiteral("报告.pdf"), Q_INT64_C(0x100000800), QStringLiteral("md5sum"),
                           QStringLiteral("https://cdn.example"), QStringLiteral("docs/r.pdf")));
}

// Shared part of the classroom expectations. It lacks the opening brace and ends in a comma, so
// each row puts "{" before it and adds msgContent and the closing brace after it.
const char kClassroomHeader[] = R"(
    "routeType": "C2S", "userid": "5", "role": "SPEAKER", "version": "0.1", "whenCreated": "1700000000123",
    "context": {
      "groupId": "7", "activityId": "12",
      "activityAuthor": {"userid": "5", "nickname": "张三", "portraitQC": "https://img/p.png", "alias": "张三"},
      "file": {"url": "https://cdn.example/docs/r.pdf", "id": "34", "name": "报告.pdf", "size": 2048,
               "hash": "md5sum"}
    },)";

}  // namespace

void ProtobufjsDecodeTest::initTestCase()
{
    // A skip in initTestCase makes Qt Test leave out the other test functions too, so a checkout
    // without the npm packages reports a skip and no failure.
    if (!QFileInfo::exists(NodeModules())) {
        QSKIP(
            "tests/fakeplatform/node_modules is absent: run `npm ci` in tests/fakeplatform to check the wire "
            "form with protobufjs");
    }
}

void ProtobufjsDecodeTest::DecodesClientBuiltEnvelopes_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("expected");

    // Shows the JSON form expected in these rows: 64-bit integers as strings and enum values as
    // names.
    QTest::newRow("pull-history request")
        << "comproto.ZEPMSG" << QByteArray::fromStdString(BuildPullHistoryRequest(kNow).SerializeAsString())
        << QByteArray(R"({"type": "C2S", "version": "0.1", "pri": "IMMEDIATE", "whenCreated": "1700000000123",
                          "whenSent": "1700000000123", "zepMsgContent": [{"msgSysList": [{"type": "PULLHISTORY"}]}]})");

    // The three received lists become three entries in the order activity, comment, like, each
    // with only its ids, its mode and a fixed message word. The empty second block yields an entry
    // with just the time.
    QTest::newRow("acknowledgement")
        << "comproto.ZEPMSG"
        << QByteArray::fromStdString(
               BuildChatAcknowledgement(ReceivedChatEnvelope(), kNow).SerializeAsString())
        << QByteArray(R"({"type": "C2S", "version": "0.1", "pri": "NORMAL", "whenCreated": "1700000000123",
                          "whenSent": "1700000000123", "receiverId": "8589934597",
                          "zepMsgContent": [
                            {"msgSysAckList": [{"whenCreated": "1700000000123", "msgContentList": [
                              {"type": "ACTIVITY", "mode": "FANDOM", "activity": {"activityId": "4294967366"},
                               "message": "activity"},
                              {"type": "COMMENT", "mode": 99, "comment": {"activityId": "70", "commentId": "21"},
                               "message": "comment"},
                              {"type": "LIKE", "mode": "FANDOM", "like": {"activityId": "70", "likeId": "31"},
                               "message": "like"}]}]},
                            {"msgSysAckList": [{"whenCreated": "1700000000123"}]}]})");

    // The expected content is the nickname, a full-width colon and the text joined in one string.
    const std::string bullet =
        BuildClassroomEnvelope(eduproto::T_BULLET, ReportContext(),
                               BulletMessageJson(QStringLiteral("张三"), QStringLiteral("讲得好")), 5, kNow)
            .SerializeAsString();
    QTest::newRow("classroom bullet") << "eduproto.VLEDUMSG" << QByteArray::fromStdString(bullet)
                                      << (QByteArray("{") + kClassroomHeader + R"(
              "msgContent": [{"msgBullet": [{"author": {"userid": "5", "nickname": "张三",
                                                        "portraitQC": "https://img/p.png", "alias": "张三"},
                                             "content": "张三：讲得好"}]}]})");

    // Argument 2 is expected on the wire as index 3, one higher.
    const std::string jump =
        BuildClassroomEnvelope(eduproto::T_EVENT, ReportContext(), SlideJumpEventJson(2), 5, kNow)
            .SerializeAsString();
    QTest::newRow("classroom slide jump")
        << "eduproto.VLEDUMSG" << QByteArray::fromStdString(jump) << (QByteArray("{") + kClassroomHeader + R"(
              "msgContent": [{"msgEvent": [{"type": "EVENT_JUMP", "time": "1700000000123",
                                            "slideJump": {"to": {"index": 3}}, "event": "slideJump"}]}]})");

    // Here the slide index stays 1 as passed. The params field is a string that itself holds
    // indented JSON, so its spaces and line breaks, including the last one, are part of the
    // comparison.
    const std::string query =
        BuildClassroomEnvelope(eduproto::T_SYS, ReportContext(), AudienceCountQueryJson(12, 34, 1), 5, kNow)
            .SerializeAsString();
    QTest::newRow("classroom audience query") << "eduproto.VLEDUMSG" << QByteArray::fromStdString(query)
                                              << (QByteArray("{") + kClassroomHeader + R"(
              "msgContent": [{"msgSys": [{"type": "QUERY", "msgContent": "query",
                 "query": {"type": "SLIDE_INFO",
                           "params": "{\n    \"activityId\": 12,\n    \"fileId\": 34,\n    \"slideIndex\": 1\n}\n"}}]}]})");
}

void ProtobufjsDecodeTest::DecodesClientBuiltEnvelopes()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, expected);
    QJsonParseError parse_error;
    // The expectation is parsed first, so a typing error in a row is reported as such and not as a
    // decoding mismatch.
    const QJsonObject wanted = QJsonDocument::fromJson(expected, &parse_error).object();
    QVERIFY2(parse_error.error == QJsonParseError::NoError, qPrintable(parse_error.errorString()));

    QString error;
    const QJsonObject decoded = DecodeWithProtobufjs(type, bytes.toStdString(), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Both sides go through the same Qt writer, which sorts object keys, so key order does not
    // matter. An extra or absent field still fails, and so does "7" against 7.
    QCOMPARE(QString::fromUtf8(QJsonDocument(decoded).toJson()),
             QString::fromUtf8(QJsonDocument(wanted).toJson()));
}
