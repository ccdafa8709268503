/*
 * Checks the text under which protobuf messages are logged, above all that secrets appear as "***"
 * and that the rest reads exactly as protobuf's own text printer writes it. Some tests use fixed
 * messages; others compare against ReferenceText, which configures that printer with masks.
 * SchemaTypes supplies the message types and Fill gives them random contents, so a new field or
 * type is covered without a new test. The log text is produced in two ways, from a message alone
 * and from a message together with its received bytes, and both must agree with the reference.
 */
#include "MessageLogTextTest.h"

#include <QTest>

#include <limits>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include <google/protobuf/text_format.h>

#include "ProtocolTestHelpers.h"
#include "realtime/rules/MessageLogText.h"
#include "veloraedu.pb.h"
#include "zepmsg.pb.h"

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;
using google::protobuf::TextFormat;
using protocoltest::NewMessage;

namespace {

// The runtime's own printer with the mask registered for every secret field:
// the text the log has always shown.
class ReferenceMask : public TextFormat::FastFieldValuePrinter {
public:
    // The value is ignored and the base class prints the stars, which puts them in quotes like any
    // other string. Neither the length nor emptiness of the secret shows.
    void PrintString(const std::string&, TextFormat::BaseTextGenerator* generator) const override
    {
        FastFieldValuePrinter::PrintString("***", generator);
    }
    // Fields of type bytes are printed through this call and not through PrintString, so it has to
    // lead to the same mask.
    void PrintBytes(const std::string& value, TextFormat::BaseTextGenerator* generator) const override
    {
        PrintString(value, generator);
    }
};

// Walks the type graph from the message's own type, registers a mask for each secret text or bytes
// field it reaches, and then prints. It asks IsSecretFieldName which fields are secret, so a wrong
// answer there would go unnoticed here; SecretFieldNames checks those answers by themselves.
std::string ReferenceText(const Message& message)
{
    TextFormat::Printer printer;
    std::set<const Descriptor*> seen;
    std::vector<const Descriptor*> types{message.GetDescriptor()};
    while (!types.empty()) {
        const Descriptor* type = types.back();
        types.pop_back();
        // Types can contain themselves or be reached by several paths. Skipping the known ones
        // ends the walk and keeps a field from being registered twice.
        if (!seen.insert(type).second)
            continue;
        for (int i = 0; i < type->field_count(); ++i) {
            const FieldDescriptor* field = type->field(i);
            // A message field is descended into even if its name is secret, so its inner fields
            // are judged one by one. CPPTYPE_STRING covers both string and bytes fields. The
            // printer takes ownership of each mask registered with it.
            if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE)
                types.push_back(field->message_type());
            else if (field->cpp_type() == FieldDescriptor::CPPTYPE_STRING &&
                     IsSecretFieldName(QString::fromStdString(field->name())))
                printer.RegisterFieldValuePrinter(field, new ReferenceMask);
        }
    }
    // PrintToString replaces the content of the string it is given.
    std::string text;
    printer.PrintToString(message, &text);
    return text;
}

// Every message type of the chat and classroom schemas, nested ones too.
std::vector<const Descriptor*> SchemaTypes()
{
    std::vector<const Descriptor*> types;
    // Works as a stack: a type is moved to the result when taken off, and its nested types are put
    // on, so types declared several levels deep are found without recursion.
    std::vector<const Descriptor*> pending = protocoltest::SchemaMessages();
    while (!pending.empty()) {
        const Descriptor* type = pending.back();
        pending.pop_back();
        types.push_back(type);
        for (int i = 0; i < type->nested_type_count(); ++i)
            pending.push_back(type->nested_type(i));
    }
    return types;
}

// Sets fields of `message` at random, with the values printers treat apart:
// extremes, zeros, negative numbers, unnamed enum numbers, NaN and infinities,
// escapes and non-ASCII text; nested to `depth`.
// With `wire_ready`, text fields get valid UTF-8 only, so that the message
// survives serialising and parsing.
void Fill(Message* message, std::mt19937* random, int depth, bool wire_ready = false)
{
    // Reflection lets one function fill any message type by its field descriptors, with no
    // generated code named.
    const Reflection* r = message->GetReflection();
    const Descriptor* type = message->GetDescriptor();
    // Gives a number from 0 to n - 1, so n must be above 0. The modulo on the raw generator output
    // yields the same choices with any standard library, which the standard distributions do not
    // promise.
    auto pick = [random](int n) { return static_cast<int>((*random)() % static_cast<unsigned>(n)); };
    // The list includes -0.0, which compares equal to 0.0 but prints with its sign, and values
    // that have words instead of digits in the text format.
    static const std::vector<double> doubles{0.0,
                                             -0.0,
                                             0.1,
                                             -2.5,
                                             1e300,
                                             3.4028235e38,
                                             std::numeric_limits<double>::infinity(),
                                             -std::numeric_limits<double>::infinity(),
                                             std::numeric_limits<double>::quiet_NaN()};
    // The explicit length of 5 is needed for the last but one text: it starts with a zero byte, at
    // which a plain C string would end. Its \xff byte makes it invalid UTF-8.
    static const std::vector<std::string> texts{
        "", "plain", "张三 说：\"好\"", "tab\tnew\nline\\", std::string("\0\x01\x7f\xff'", 5), "tok-123"};
    for (int i = 0; i < type->field_count(); ++i) {
        const FieldDescriptor* f = type->field(i);
        // Leaves about one field in three unset, so that absent fields are covered too. Where
        // fields belong to a oneof, setting a later one clears the earlier.
        if (pick(3) == 0)
            continue;
        const bool repeated = f->is_repeated();
        // A repeated field gets 0 to 3 elements; a single one is set once.
        const int count = repeated ? pick(4) : 1;
        for (int n = 0; n < count; ++n) {
            switch (f->cpp_type()) {
                case FieldDescriptor::CPPTYPE_INT32: {
                    // Half of the draws lie at the lower limit or up to 2 above it, the others
                    // between -500 and 499.
                    const qint32 v =
                        pick(2) ? std::numeric_limits<qint32>::min() + pick(3) : pick(1000) - 500;
                    repeated ? r->AddInt32(message, f, v) : r->SetInt32(message, f, v);
                    break;
                }
                case FieldDescriptor::CPPTYPE_INT64: {
                    // Here the draws are taken from the upper limit downwards, so INT32 covers the
                    // negative extreme and INT64 the positive one.
                    const qint64 v =
                        pick(2) ? std::numeric_limits<qint64>::max() - pick(3) : pick(1000) - 500;
                    repeated ? r->AddInt64(message, f, v) : r->SetInt64(message, f, v);
                    break;
                }
                case FieldDescriptor::CPPTYPE_UINT32: {
                    const quint32 v = pick(2) ? std::numeric_limits<quint32>::max() : pick(1000);
                    repeated ? r->AddUInt32(message, f, v) : r->SetUInt32(message, f, v);
                    break;
                }
                case FieldDescriptor::CPPTYPE_UINT64: {
                    const quint64 v = pick(2) ? std::numeric_limits<quint64>::max() : pick(1000);
                    repeated ? r->AddUInt64(message, f, v) : r->SetUInt64(message, f, v);
                    break;
                }
                case FieldDescriptor::CPPTYPE_DOUBLE: {
                    const double v = doubles[static_cast<size_t>(pick(static_cast<int>(doubles.size())))];
                    repeated ? r->AddDouble(message, f, v) : r->SetDouble(message, f, v);
                    break;
                }
                // Float fields draw from the same list, narrowed; 0.1 is worth having here because
                // its shortest decimal form differs between the two widths once the float is
                // widened again.
                case FieldDescriptor::CPPTYPE_FLOAT: {
                    const float v = static_cast<float>(
                        doubles[static_cast<size_t>(pick(static_cast<int>(doubles.size())))]);
                    repeated ? r->AddFloat(message, f, v) : r->SetFloat(message, f, v);
                    break;
                }
                case FieldDescriptor::CPPTYPE_BOOL:
                    repeated ? r->AddBool(message, f, pick(2)) : r->SetBool(message, f, pick(2));
                    break;
                case FieldDescriptor::CPPTYPE_ENUM: {
                    // Three draws in four take a declared value of the enum, the fourth takes 99.
                    // SetEnumValue accepts a bare number, whereas SetEnum would need a descriptor
                    // of a named value.
                    const int v =
                        pick(4) ? f->enum_type()->value(pick(f->enum_type()->value_count()))->number() : 99;
                    repeated ? r->AddEnumValue(message, f, v) : r->SetEnumValue(message, f, v);
                    break;
                }
                case FieldDescriptor::CPPTYPE_STRING: {
                    std::string v = texts[static_cast<size_t>(pick(static_cast<int>(texts.size())))];
                    // Protobuf's proto3 parser rejects string fields that are not valid UTF-8, so
                    // the \xff text is replaced by one that keeps the control characters and the
                    // quote. Fields of type bytes may hold anything and keep it.
                    if (wire_ready && f->type() == FieldDescriptor::TYPE_STRING &&
                        v.find('\xff') != std::string::npos)
                        v = "\x01\x7f'";
                    repeated ? r->AddString(message, f, v) : r->SetString(message, f, v);
                    break;
                }
                case FieldDescriptor::CPPTYPE_MESSAGE:
                    // At depth 0 message fields stay unset, which ends the recursion for types
                    // that contain themselves. Above that, a submessage exists even when the draws
                    // leave all its fields unset, so empty blocks are covered as well.
                    if (depth > 0)
                        Fill(repeated ? r->AddMessage(message, f) : r->MutableMessage(message, f), random,
                             depth - 1, wire_ready);
                    break;
            }
        }
    }
}

}  // namespace

// Lists names on both sides of the rule. The names with session or token in them count as secret,
// also in lower case as in csrftoken, whereas keyType shows that the word key is not enough by
// itself.
void MessageLogTextTest::SecretFieldNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("secret");
    QTest::newRow("session") << "session" << true;
    QTest::newRow("session id") << "sessionId" << true;
    QTest::newRow("device token") << "deviceToken" << true;
    QTest::newRow("download token") << "downloadToken" << true;
    QTest::newRow("csrf token") << "csrftoken" << true;
    QTest::newRow("password") << "password" << true;
    QTest::newRow("encryption key") << "encKey" << true;
    QTest::newRow("nickname") << "nickname" << false;
    QTest::newRow("key type") << "keyType" << false;
    QTest::newRow("hash") << "hash" << false;
    QTest::newRow("url") << "url" << false;
    QTest::newRow("reason") << "reason" << false;
}

void MessageLogTextTest::SecretFieldNames()
{
    QFETCH(QString, name);
    QFETCH(bool, secret);
    QCOMPARE(IsSecretFieldName(name), secret);
}

// Each row names a type, gives a message in text form, and lists fragments the log must contain
// and fragments it must not. The shown list matters as much as the hidden one: it catches a log
// that drops fields instead of masking them.
void MessageLogTextTest::MasksSecretsAtAnyDepth_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");

    QTest::newRow("logout content")
        << "comproto.MSGSYS"
        << R"(logoutContent { deviceType: IOS deviceToken: "tok-123" session: "sess-456" })"
        << QStringList{R"(deviceToken: "***")", R"(session: "***")", "deviceType: IOS"}
        << QStringList{"tok-123", "sess-456"};
    QTest::newRow("device token inside an envelope")
        << "comproto.ZEPMSG"
        << R"(version: "0.1" zepMsgContent { msgSysList { updateuserContent { deviceToken: "tok-9" } } })"
        << QStringList{R"(deviceToken: "***")", R"(version: "0.1")"} << QStringList{"tok-9"};
    // The token lies several messages below the envelope, next to a URL that has to stay readable.
    QTest::newRow("download token of a picture object")
        << "comproto.ZEPMSG"
        << R"(zepMsgContent { msgObjectList { msgPicture { picture { picture { objectProperties {
                 url: "https://files/a.png" downloadToken: "dl-secret" } } } } } })"
        << QStringList{R"(downloadToken: "***")", R"(url: "https://files/a.png")"}
        << QStringList{"dl-secret"};
    // Two fields are called session here: the outer one is a message and keeps its braces and its
    // reason, the inner one is a string and is masked.
    QTest::newRow("notice session") << "comproto.MSGSYSNOTICE"
                                    << R"(session { reason: "expired" session: "sess-1" })"
                                    << QStringList{"session {", R"(session: "***")", R"(reason: "expired")"}
                                    << QStringList{"sess-1"};
    QTest::newRow("classroom session notice")
        << "eduproto.VLEDUMSG"
        << R"(msgContent { msgSys { session { session: "edu-sess" time: 3 } } })"
        << QStringList{R"(session: "***")", "time: 3"} << QStringList{"edu-sess"};
    QTest::newRow("key record") << "comproto.SMALL_ENCKEY"
                                << R"(encKey: "k-bytes" identity: "me")"
                                << QStringList{R"(encKey: "***")", R"(identity: "me")"}
                                << QStringList{"k-bytes"};
    // Text outside ASCII is written as octal escapes of its UTF-8 bytes: the one character is E5
    // BC A0, hence \345\274\240. The enum number 99 has no name and is printed as a number.
    QTest::newRow("unnamed enum by number, names as text")
        << "comproto.MSGACTIVITY"
        << R"(mode: 99 fandomInfo { groupName: "张" })"
        << QStringList{"mode: 99", R"(groupName: "\345\274\240")"} << QStringList{};
}

// Builds the message from its type name, logs it, and looks for the fragments one by one, printing
// the whole text when one fails.
void MessageLogTextTest::MasksSecretsAtAnyDepth()
{
    QFETCH(QString, type);
    QFETCH(QString, text);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    std::unique_ptr<google::protobuf::Message> message = NewMessage(type.toStdString());
    QVERIFY(google::protobuf::TextFormat::ParseFromString(text.toStdString(), message.get()));
    // A copy of the bytes from before logging; compared again at the end, it would reveal masking
    // done by overwriting the fields themselves.
    const std::string before = message->SerializeAsString();

    const QString logged = MessageLogText(*message);
    for (const QString& part : shown) {
        QVERIFY2(logged.contains(part), qPrintable(logged));
    }
    for (const QString& part : hidden) {
        QVERIFY2(!logged.contains(part), qPrintable(logged));
    }
    // The caller's message is left as it was.
    QVERIFY(message->SerializeAsString() == before);
}

// With no secret field set, the log text must equal the unconfigured printer's output to the
// character, in its form with one field per line.
void MessageLogTextTest::PlainMessagesRenderAsTheRuntimeDoes()
{
    comproto::ZEPMSG envelope;
    QVERIFY(google::protobuf::TextFormat::ParseFromString(
        R"(type: S2C version: "0.1" zepMsgContent { msgCommentList { commentId: 5 commentAuthor { nickname: "李" } } })",
        &envelope));
    std::string expected;
    google::protobuf::TextFormat::PrintToString(envelope, &expected);
    QCOMPARE(MessageLogText(envelope), QString::fromStdString(expected));
    QVERIFY(MessageLogText(envelope).contains(QStringLiteral("\n")));
}

// Renders two types from eight threads, even slots with the chat message and odd ones with the
// classroom message, then compares the results. No rendering is done beforehand in this test, so
// that any set-up on first use can happen concurrently.
void MessageLogTextTest::ThreadsRenderTheSameMaskedText()
{
    // Both connections' network threads render envelopes at once, the first
    // of a type among them.
    comproto::MSGSYS chat;
    QVERIFY(google::protobuf::TextFormat::ParseFromString(
        R"(logoutContent { deviceType: IOS deviceToken: "tok-123" session: "sess-456" })", &chat));
    eduproto::VLEDUMSG classroom;
    QVERIFY(google::protobuf::TextFormat::ParseFromString(
        R"(msgContent { msgSys { session { session: "edu-sess" time: 3 } } })", &classroom));
    // The vector gets its full size before the threads start and is not resized, and each thread
    // writes to its own element, so no lock is needed.
    std::vector<QString> texts(8);
    std::vector<std::thread> threads;
    for (size_t index = 0; index < texts.size(); ++index) {
        // The index is captured by value because the loop goes on changing it; the messages and
        // texts are shared by reference.
        threads.emplace_back([&, index] {
            for (int round = 0; round < 50; ++round)
                texts[index] = index % 2 ? MessageLogText(classroom) : MessageLogText(chat);
        });
    }
    // Joining comes before the checks: reading the texts earlier would be a data race, and a
    // failing check returns from the function, which would destroy running threads and end the
    // program.
    for (std::thread& thread : threads)
        thread.join();
    for (size_t index = 0; index < texts.size(); ++index) {
        // Slots 2 to 7 are compared with slot 0 or 1 of the same parity. Those two are compared
        // with themselves, so it is the checks below that test their content.
        QCOMPARE(texts[index], texts[index % 2]);
        QVERIFY2(texts[index].contains(QLatin1String(R"(session: "***")")), qPrintable(texts[index]));
        QVERIFY(!texts[index].contains(QLatin1String("sess-456")) &&
                !texts[index].contains(QLatin1String("edu-sess")));
    }
}

// One row per message type, named after it, so a failure points straight to the type.
void MessageLogTextTest::FilledMessagesRenderAsTheMaskedRuntimePrinter_data()
{
    QTest::addColumn<QString>("type");
    for (const Descriptor* type : SchemaTypes())
        QTest::newRow(type->full_name().c_str()) << QString::fromStdString(type->full_name());
}

void MessageLogTextTest::FilledMessagesRenderAsTheMaskedRuntimePrinter()
{
    // Every type of the schemas, filled at random a few times over: the log
    // shows what the runtime's printer shows, masks included.
    QFETCH(QString, type);
    // Seeding from the type name gives each row its own sequence, independent of the rows run
    // before it, so a single failing row can be run again by itself with the same contents.
    std::mt19937 random(static_cast<unsigned>(qHash(type)));
    for (int round = 0; round < 8; ++round) {
        std::unique_ptr<Message> message = NewMessage(type.toStdString());
        QVERIFY(message);
        Fill(message.get(), &random, 4);
        const std::string expected = ReferenceText(*message);
        // Text already in the string must survive: the function appends and does not start afresh.
        std::string logged = "prefix: ";
        AppendMessageLogText(*message, &logged);
        QCOMPARE(QString::fromStdString(logged),
                 QStringLiteral("prefix: ") + QString::fromStdString(expected));
        QCOMPARE(MessageLogText(*message), QString::fromStdString(expected));

        // Read from the bytes of a received message, the same text.
        std::unique_ptr<Message> sent = NewMessage(type.toStdString());
        // Continues the same generator, so this is a different message from the one above, and it
        // asks for valid UTF-8 because it has to pass the parser.
        Fill(sent.get(), &random, 4, true);
        // The partial variants of serialising and parsing do not insist on required fields, which
        // random filling may leave out.
        const std::string wire = sent->SerializePartialAsString();
        std::unique_ptr<Message> received = NewMessage(type.toStdString());
        QVERIFY(received->ParsePartialFromString(wire));
        std::string from_wire;
        // This overload gets the parsed message and the very bytes it was parsed from; the two
        // must belong together.
        AppendMessageLogText(*received, wire, &from_wire);
        // The reference is printed from the received message and not from the one sent, because
        // the log has to show what the parser made of the bytes.
        QCOMPARE(QString::fromStdString(from_wire), QString::fromStdString(ReferenceText(*received)));
    }
}

// Rows are put together from text parts, whose bytes are joined in the order listed, and a tail of
// raw bytes for forms that the text format cannot express.
void MessageLogTextTest::WireBytesRenderAsTheParsedMessage_data()
{
    // Bytes that no serialiser of ours writes but a peer may send: the text
    // is that of what the parser made of them.
    QTest::addColumn<QStringList>("parts");  // text forms, each serialised, the bytes joined
    QTest::addColumn<QString>("tail");       // hex bytes after them
    // The bytes follow the order of the list, while the printed text must follow the order of the
    // message's fields.
    QTest::newRow("fields out of order") << QStringList{"timestamp: 5", "mode: FANDOM", "hash { }"} << "";
    // For a single scalar the last value wins, so 6 is shown and 5 is not.
    QTest::newRow("a scalar twice") << QStringList{"timestamp: 5", "timestamp: 6"} << "";
    // Submessages that come twice are merged and not replaced: the result has both groupId 1 and
    // activityId 2. In the next row the later member of the oneof displaces the earlier one.
    QTest::newRow("a message twice merges")
        << QStringList{"fandomInfo { groupId: 1 }", "fandomInfo { activityId: 2 }"} << "";
    QTest::newRow("two members of a oneof")
        << QStringList{"fandomInfo { groupId: 1 }", "friendInfo { }"} << "";
    QTest::newRow("explicit zeros") << QStringList{"tag: \"t\""} << "B0 01 00 08 00 22 00";
    // Negative enum and int32 values are extended to 64 bits on the wire, which takes the full ten
    // bytes of a varint.
    QTest::newRow("negative enum in ten bytes") << QStringList{} << "08 FF FF FF FF FF FF FF FF FF 01";
    // The parser keeps the low 32 bits of such a number; printing the wire value directly would
    // show a larger one.
    QTest::newRow("int32 beyond 32 bits") << QStringList{} << "50 87 80 80 80 10";
    // Any varint other than 0 parses as true, so the text must not show a 2.
    QTest::newRow("bool as two") << QStringList{} << "60 02";
    QTest::newRow("empty message of a oneof") << QStringList{} << "CA 0C 00";
    QTest::newRow("unknown field") << QStringList{"timestamp: 5"} << "F8 3F 07";
    QTest::newRow("unknown field inside") << QStringList{} << "CA 0C 03 F8 3F 07";
}

// Joining serialised messages is the same to a protobuf parser as merging them, which is how the
// repeated and conflicting fields arise. The joined bytes go both to the parser and to the log
// function, and the reference is printed from the parsed message.
void MessageLogTextTest::WireBytesRenderAsTheParsedMessage()
{
    QFETCH(QStringList, parts);
    QFETCH(QString, tail);
    std::string wire;
    for (const QString& part : parts) {
        comproto::MSGACTIVITY piece;
        QVERIFY2(TextFormat::ParseFromString(part.toStdString(), &piece), qPrintable(part));
        wire += piece.SerializeAsString();
    }
    wire += protocoltest::Bytes(tail.toLatin1().constData());
    comproto::MSGACTIVITY received;
    QVERIFY(received.ParseFromString(wire));
    std::string logged;
    AppendMessageLogText(received, wire, &logged);
    QCOMPARE(QString::fromStdString(logged), QString::fromStdString(ReferenceText(received)));
}

void MessageLogTextTest::UnknownFieldsRenderAsTheRuntimeDoes()
{
    // A newer server's fields are kept as unknown fields, at any depth, and
    // shown by number as the runtime shows them.
    comproto::ZEPMSG envelope;
    QVERIFY(TextFormat::ParseFromString(
        R"(version: "0.1" zepMsgContent { msgSysList { logoutContent { session: "sess-1" } } })", &envelope));
    std::string bytes = envelope.SerializeAsString();
    bytes += protocoltest::Bytes("F8 3F 07");  // field 1023, varint 7, at the top
    comproto::ZEPMSG nested;
    QVERIFY(nested.ParseFromString(bytes));
    // Makes sure that the parser kept the extra field; otherwise the comparison below would pass
    // without testing it.
    QVERIFY(!nested.GetReflection()->GetUnknownFields(nested).empty());
    const QString logged = MessageLogText(nested);
    QCOMPARE(logged, QString::fromStdString(ReferenceText(nested)));
    QVERIFY2(logged.contains(QLatin1String("1023: 7")), qPrintable(logged));
    // The unknown field at the top must not turn off the masking of known fields deeper down.
    QVERIFY(!logged.contains(QLatin1String("sess-1")));
}
