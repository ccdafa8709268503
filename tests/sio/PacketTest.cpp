/*
 * Checks the packet parser and encoder, the reader of the open packet and the retry delay by
 * direct calls, with no network. A _data function adds rows, and the test of the same name runs
 * once for each, fetching the columns by the name and type they were added with. ParseSocketPacket
 * takes the text after the engine layer's leading 4, while the encoders write that 4 too. An event
 * is read in two stages: ParseSocketPacket handles the text, then DecodeEvent puts the binary
 * attachments in place of their placeholders.
 */
#include "PacketTest.h"

#include "sio/EngineConnection.h"
#include "sio/Packet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using sio::message;
using sio::packet::SocketPacket;
using sio::packet::SocketType;

// Lets the enum travel in a QVariant, which addColumn and QFETCH rely on. The macro has to stand
// at global scope, outside the namespace below.
Q_DECLARE_METATYPE(SocketType)

namespace {

// Any value, as the server would write it; empty when there is none.
QString CompactJson(const QJsonValue& value)
{
    // Has to come first: inside an array an undefined value is written as null, and a packet
    // without data would then compare as "null" instead of empty text.
    if (value.isUndefined())
        return QString();
    // The array wrapper lets a bare string or number be written as a document too. The brackets
    // are cut off again: "refused" becomes ["refused"], and mid(1, size - 2) gives back "refused"
    // with its quotes.
    const QString array = QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
    return array.mid(1, array.size() - 2);
}

QJsonValue JsonOf(const char* text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text));
    // Text that does not parse ends up as an empty object, which toArray() in the caller turns
    // into no arguments.
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

}  // namespace

void PacketTest::ParsesSocketPackets_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<SocketType>("type");
    QTest::addColumn<QString>("nsp");
    QTest::addColumn<int>("attachments");
    QTest::addColumn<qint64>("ack_id");
    QTest::addColumn<QString>("data");

    // In these rows -1 means that the packet has no ack id, and the namespace is "/" when the text
    // names none.
    QTest::newRow("connect reply of a namespace") << "0/chat,{\"sid\":\"ab-c\"}" << SocketType::Connect
                                                  << "/chat" << 0 << qint64(-1) << "{\"sid\":\"ab-c\"}";
    QTest::newRow("connect reply of the main namespace")
        << "0{\"sid\":\"x\"}" << SocketType::Connect << "/" << 0 << qint64(-1) << "{\"sid\":\"x\"}";
    // The comma ends the namespace even when no data follows it.
    QTest::newRow("server disconnect")
        << "1/chat," << SocketType::Disconnect << "/chat" << 0 << qint64(-1) << "";
    QTest::newRow("event on the main namespace")
        << "2[\"hello\",1]" << SocketType::Event << "/" << 0 << qint64(-1) << "[\"hello\",1]";
    QTest::newRow("event asking for an ack") << "2/edu,12[\"a\",{\"k\":\"v\"}]" << SocketType::Event << "/edu"
                                             << 0 << qint64(12) << "[\"a\",{\"k\":\"v\"}]";
    QTest::newRow("binary event") << "51-/chat,[\"kqComProto\",{\"_placeholder\":true,\"num\":0}]"
                                  << SocketType::BinaryEvent << "/chat" << 1 << qint64(-1)
                                  << "[\"kqComProto\",{\"_placeholder\":true,\"num\":0}]";
    // The first digit alone is the type, so 512- reads as type 5 with 12 attachments. The 7 after
    // the comma is the ack id.
    QTest::newRow("binary event with many attachments and an ack id")
        << "512-/edu,7[\"e\"]" << SocketType::BinaryEvent << "/edu" << 12 << qint64(7) << "[\"e\"]";
    QTest::newRow("namespace refused") << "4/edu,{\"message\":\"refused\"}" << SocketType::ConnectError
                                       << "/edu" << 0 << qint64(-1) << "{\"message\":\"refused\"}";
    QTest::newRow("namespace refused with a text")
        << "4/edu,\"Unable to connect\"" << SocketType::ConnectError << "/edu" << 0 << qint64(-1)
        << "\"Unable to connect\"";
    QTest::newRow("namespace refused without a reason")
        << "4/edu," << SocketType::ConnectError << "/edu" << 0 << qint64(-1) << "";
    // A packet that is not binary has no count, so the digit after the type is the ack id: type 3,
    // id 1, then the data.
    QTest::newRow("ack") << "31[\"ok\"]" << SocketType::Ack << "/" << 0 << qint64(1) << "[\"ok\"]";
    QTest::newRow("non-ASCII text") << QString::fromUtf8("2/chat,[\"弹幕\",\"你好\"]") << SocketType::Event
                                    << "/chat" << 0 << qint64(-1) << QString::fromUtf8("[\"弹幕\",\"你好\"]");
}

void PacketTest::ParsesSocketPackets()
{
    QFETCH(QString, text);
    QFETCH(SocketType, type);
    QFETCH(QString, nsp);
    QFETCH(int, attachments);
    QFETCH(qint64, ack_id);
    QFETCH(QString, data);

    SocketPacket p;
    QVERIFY(sio::packet::ParseSocketPacket(text, &p));
    QCOMPARE(p.type, type);
    QCOMPARE(QString::fromStdString(p.nsp), nsp);
    QCOMPARE(p.attachments, attachments);
    QCOMPARE(p.ack_id, ack_id);
    // Compared as text, so the data column has to be in the form Qt writes: no spaces, and object
    // keys in sorted order.
    QCOMPARE(CompactJson(p.data), data);
}

void PacketTest::RejectsMalformedPackets_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("not a type") << "x[]";
    QTest::newRow("unknown type") << "9[\"a\"]";
    // A binary type needs both a count and a dash after it. This row lacks the digits, the next
    // one the dash.
    QTest::newRow("binary without a count") << "5-/chat,[\"a\"]";
    QTest::newRow("binary without the dash") << "51/chat,[\"a\"]";
    QTest::newRow("truncated JSON") << "2/chat,[\"kqComProto\"";
    QTest::newRow("event that is not an array") << "2/chat,{\"a\":1}";
    QTest::newRow("event without data") << "2/chat,";
    // A refusal may carry an object, a text or nothing, as the accepted rows above show; other
    // kinds of JSON are turned down.
    QTest::newRow("refusal that is an array") << "4/chat,[\"no\"]";
    QTest::newRow("refusal that is a boolean") << "4/chat,true";
    QTest::newRow("refusal text not closed") << "4/chat,\"no";
    QTest::newRow("ack without an id") << "3/chat,[\"ok\"]";
    // The number has more digits than the 19 of the largest 64-bit value, so it must be refused
    // and not wrapped round to some other id.
    QTest::newRow("ack id that overflows") << "3/chat,99999999999999999999999[\"ok\"]";
    QTest::newRow("garbage after the JSON") << "2[\"a\"]x";
}

void PacketTest::RejectsMalformedPackets()
{
    QFETCH(QString, text);
    SocketPacket p;
    QVERIFY(!sio::packet::ParseSocketPacket(text, &p));
}

void PacketTest::ReadsRefusalReason_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    // Only the message counts as the reason; the data beside it is not part of the result.
    QTest::newRow("object with a message") << "4/edu,{\"message\":\"not allowed\",\"data\":{\"code\":3}}"
                                           << "not allowed";
    QTest::newRow("text") << QString::fromUtf8("4/edu,\"Unable to connect 拒绝\"")
                          << QString::fromUtf8("Unable to connect 拒绝");
    // A refusal without a message is still a well-formed packet. Its reason is empty, the same as
    // for a refusal with no data at all.
    QTest::newRow("object without a message") << "4/edu,{\"data\":1}"
                                              << "";
    QTest::newRow("no data") << "4/edu,"
                             << "";
}

void PacketTest::ReadsRefusalReason()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);
    SocketPacket p;
    QVERIFY(sio::packet::ParseSocketPacket(text, &p));
    QCOMPARE(sio::packet::RefusalReason(p.data), reason);
}

void PacketTest::EncodesPackets_data()
{
    QTest::addColumn<QString>("nsp");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<QByteArray>>("binaries");  // binary arguments, before the JSON ones
    QTest::addColumn<QString>("json_args");           // JSON array of further arguments
    QTest::addColumn<QString>("text");

    // The length is passed because the literal holds a NUL: read up to its terminator it would end
    // after two bytes. The 0xff is not valid UTF-8, so a detour through text would damage it.
    const QByteArray with_nul("\x08\x01\x00\xff", 4);
    // Reading 451- from the left: 4 for the engine message, 5 for a binary event, 1 for the number
    // of attachments.
    QTest::newRow("one binary on a namespace")
        << "/chat"
        << "kqComProto" << QList<QByteArray>{with_nul} << "[]"
        << "451-/chat,[\"kqComProto\",{\"_placeholder\":true,\"num\":0}]";
    // Placeholders are numbered in argument order, and an empty binary still takes a number and an
    // attachment of its own.
    QTest::newRow("two binaries then JSON")
        << "/edu"
        << "vlEduProto" << QList<QByteArray>{QByteArray("a"), QByteArray("")} << "[\"x\",2]"
        << "452-/edu,[\"vlEduProto\",{\"_placeholder\":true,\"num\":0},{\"_placeholder\":true,\"num\":1},"
           "\"x\",2]";
    // With no binary argument the event has type 2, with neither count nor dash. The main
    // namespace is left out of the text.
    QTest::newRow("JSON on the main namespace") << "/"
                                                << "hello" << QList<QByteArray>{} << "[1,\"x\",{\"k\":null}]"
                                                << "42[\"hello\",1,\"x\",{\"k\":null}]";
    QTest::newRow("no arguments") << "/chat"
                                  << "ping me" << QList<QByteArray>{} << "[]"
                                  << "42/chat,[\"ping me\"]";
    QTest::newRow("binary with a name that needs escapes")
        << "/chat"
        << "say \"hi\"\\" << QList<QByteArray>{QByteArray("b")} << "[]"
        << "451-/chat,[\"say \\\"hi\\\"\\\\\",{\"_placeholder\":true,\"num\":0}]";
}

void PacketTest::EncodesPackets()
{
    QFETCH(QString, nsp);
    QFETCH(QString, name);
    QFETCH(QList<QByteArray>, binaries);
    QFETCH(QString, json_args);
    QFETCH(QString, text);

    sio::message_list args;
    for (const QByteArray& b : binaries)
        args.push_back(message::Binary(b.toStdString()));
    for (const QJsonValue& v : JsonOf(json_args.toUtf8().constData()).toArray())
        args.push_back(message::Json(v));

    const sio::packet::Frames frames = sio::packet::EncodeEvent(nsp.toStdString(), name.toStdString(), args);
    QCOMPARE(frames.text, text);
    // The sizes have to agree before the loop indexes frames.binaries; a failed QCOMPARE leaves
    // the function here.
    QCOMPARE(static_cast<int>(frames.binaries.size()), binaries.size());
    for (int i = 0; i < binaries.size(); ++i)
        QCOMPARE(frames.binaries[static_cast<size_t>(i)], binaries.at(i));

    // What the server reads back is what was sent.
    SocketPacket p;
    QVERIFY(text.startsWith(QLatin1Char('4')));
    // Drops the engine layer's 4, which the line above has made sure is there.
    QVERIFY(sio::packet::ParseSocketPacket(text.mid(1), &p));
    const std::optional<sio::event> e = sio::packet::DecodeEvent(p, frames.binaries);
    QVERIFY(e);
    QCOMPARE(QString::fromStdString(e->GetNamespace()), nsp);
    QCOMPARE(QString::fromStdString(e->GetName()), name);
    QCOMPARE(e->GetMessages().size(), args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        // The kind is compared as well as the contents, so a binary argument that came back as its
        // placeholder object fails here.
        QCOMPARE(e->GetMessages()[i].IsBinary(), args[i].IsBinary());
        QCOMPARE(e->GetMessages()[i].GetBinary(), args[i].GetBinary());
        QCOMPARE(e->GetMessages()[i].GetJson(), args[i].GetJson());
    }
}

void PacketTest::DecodesEventArguments()
{
    // Connect and leave packets, which carry no data.
    SocketPacket join;
    join.type = SocketType::Connect;
    join.nsp = "/chat";
    // A namespace other than "/" is followed by a comma even when there is no data; "/" adds
    // nothing, which leaves the bare "40" below.
    QCOMPARE(sio::packet::EncodeSocketPacket(join), QStringLiteral("40/chat,"));
    join.nsp = "/";
    QCOMPARE(sio::packet::EncodeSocketPacket(join), QStringLiteral("40"));
    SocketPacket leave;
    leave.type = SocketType::Disconnect;
    leave.nsp = "/edu";
    QCOMPARE(sio::packet::EncodeSocketPacket(leave), QStringLiteral("41/edu,"));

    // A placeholder nested in an object is left as JSON; top-level ones become
    // binary messages in their order, whatever their numbers.
    SocketPacket p;
    // 52- announces two attachments. The first argument has number 1 and takes "second", the last
    // has number 0 and takes "first", and the object between them keeps its inner placeholder
    // although that also says 0.
    QVERIFY(sio::packet::ParseSocketPacket(
        QStringLiteral("52-/chat,[\"e\",{\"_placeholder\":true,\"num\":1},{\"inner\":{\"_placeholder\":true,"
                       "\"num\":0}},{\"_placeholder\":true,\"num\":0}]"),
        &p));
    const std::optional<sio::event> e =
        sio::packet::DecodeEvent(p, {QByteArray("first"), QByteArray("second")});
    QVERIFY(e);
    // The event name "e" is not counted among the messages, so four array elements give three.
    QCOMPARE(e->GetMessages().size(), size_t(3));
    QVERIFY(e->GetMessages()[0].IsBinary());
    QCOMPARE(e->GetMessages()[0].GetBinary(), std::string("second"));
    QVERIFY(!e->GetMessages()[1].IsBinary());
    QVERIFY(e->GetMessages()[1].GetJson().isObject());
    QCOMPARE(e->GetMessages()[2].GetBinary(), std::string("first"));
    // GetMessage() gives the first argument, which here comes from the second attachment.
    QCOMPARE(e->GetMessage()->GetBinary(), std::string("second"));
}

void PacketTest::RejectsBadEvents_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("attachments_received");
    // With one attachment the only number in range is 0, so 1 already lies past the end.
    QTest::newRow("placeholder beyond the attachments")
        << "51-/chat,[\"e\",{\"_placeholder\":true,\"num\":1}]" << 1;
    QTest::newRow("negative placeholder") << "51-/chat,[\"e\",{\"_placeholder\":true,\"num\":-1}]" << 1;
    // Cutting 0.5 down to 0 would quietly pick the one attachment there is, so the number has to
    // be whole.
    QTest::newRow("fractional placeholder") << "51-/chat,[\"e\",{\"_placeholder\":true,\"num\":0.5}]" << 1;
    QTest::newRow("name is not a string") << "2/chat,[7,\"x\"]" << 0;
    QTest::newRow("no name") << "2/chat,[]" << 0;
}

void PacketTest::RejectsBadEvents()
{
    QFETCH(QString, text);
    QFETCH(int, attachments_received);
    SocketPacket p;
    // The text itself has to parse, which shows that the refusal below comes from DecodeEvent and
    // not from the parser.
    QVERIFY(sio::packet::ParseSocketPacket(text, &p));
    // Each row hands over as many attachments as its text announces, so a wrong count is not what
    // gets the event refused.
    std::vector<QByteArray> attachments(static_cast<size_t>(attachments_received), QByteArray("b"));
    QVERIFY(!sio::packet::DecodeEvent(p, attachments));
}

void PacketTest::ParsesOpenPacket_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("timeout");
    QTest::newRow("server open packet")
        << "{\"sid\":\"lv_VI97HAXpY6yYWAAAC\",\"upgrades\":[],\"pingInterval\":25000,\"pingTimeout\":20000,"
           "\"maxPayload\":1000000}"
        << true << 25000 << 20000;
    // In rows marked false the two zeros are fillers, since the test does not read the times then.
    QTest::newRow("no ping timeout") << "{\"sid\":\"a\",\"pingInterval\":25000}" << false << 0 << 0;
    QTest::newRow("no session id") << "{\"pingInterval\":25000,\"pingTimeout\":20000}" << false << 0 << 0;
    QTest::newRow("zero interval") << "{\"sid\":\"a\",\"pingInterval\":0,\"pingTimeout\":20000}" << false << 0
                                   << 0;
    QTest::newRow("not JSON") << "sid=a" << false << 0 << 0;
    QTest::newRow("array") << "[25000,20000]" << false << 0 << 0;
    // 25000.5 goes up to 25001 and 19999.4 goes down to 19999.
    QTest::newRow("fractional times round to whole milliseconds")
        << "{\"sid\":\"a\",\"pingInterval\":25000.5,\"pingTimeout\":19999.4}" << true << 25001 << 19999;
    // 0.4 is above zero but rounds to 0, so the check for a positive interval has to hold for the
    // rounded value.
    QTest::newRow("interval that rounds to zero")
        << "{\"sid\":\"a\",\"pingInterval\":0.4,\"pingTimeout\":20000}" << false << 0 << 0;
    QTest::newRow("negative timeout")
        << "{\"sid\":\"a\",\"pingInterval\":25000,\"pingTimeout\":-1}" << false << 0 << 0;
    // The times have to be JSON numbers; digits inside a string are not converted.
    QTest::newRow("interval as text")
        << "{\"sid\":\"a\",\"pingInterval\":\"25000\",\"pingTimeout\":20000}" << false << 0 << 0;
    // An hour is 3600000 ms, and this is one more.
    QTest::newRow("interval over an hour")
        << "{\"sid\":\"a\",\"pingInterval\":3600001,\"pingTimeout\":20000}" << false << 0 << 0;
    // 1e300 does not fit an int, and converting it is undefined in C++, so the range has to be
    // checked while the value is still a double.
    QTest::newRow("timeout too large for a timer")
        << "{\"sid\":\"a\",\"pingInterval\":25000,\"pingTimeout\":1e300}" << false << 0 << 0;
}

void PacketTest::ParsesOpenPacket()
{
    QFETCH(QString, payload);
    QFETCH(bool, valid);
    sio::packet::OpenInfo info;
    QCOMPARE(sio::packet::ParseOpen(payload, &info), valid);
    if (valid) {
        QFETCH(int, interval);
        QFETCH(int, timeout);
        QCOMPARE(info.ping_interval_ms, interval);
        QCOMPARE(info.ping_timeout_ms, timeout);
    }
}

void PacketTest::GrowsRetryDelay_data()
{
    QTest::addColumn<uint>("attempt");
    QTest::addColumn<uint>("first");
    QTest::addColumn<uint>("max");
    QTest::addColumn<uint>("delay");
    // Attempts count from 1, and the delay is first * 2^(attempt - 1), held at max. For 5000 and
    // 25000 that gives 5000, 10000, 20000, and then 25000 in place of 40000.
    QTest::newRow("first retry") << 1u << 5000u << 25000u << 5000u;
    QTest::newRow("second doubles") << 2u << 5000u << 25000u << 10000u;
    QTest::newRow("third doubles again") << 3u << 5000u << 25000u << 20000u;
    QTest::newRow("fourth is capped") << 4u << 5000u << 25000u << 25000u;
    // Doubling this often would overflow an unsigned, or take a shift wider than the type, so the
    // cap has to take effect before the arithmetic gets that far.
    QTest::newRow("far attempt stays capped") << 4000000000u << 5000u << 25000u << 25000u;
    // With first already at the cap, no attempt may go above it.
    QTest::newRow("first equal to max") << 3u << 100u << 100u << 100u;
}

void PacketTest::GrowsRetryDelay()
{
    QFETCH(uint, attempt);
    QFETCH(uint, first);
    QFETCH(uint, max);
    QFETCH(uint, delay);
    // RetryDelay is static, so no connection is needed to test it.
    QCOMPARE(sio::EngineConnection::RetryDelay(attempt, first, max), delay);
}
