/*
 * Checks the generated protobuf types through descriptors and reflection, so the general tests
 * need no list of message types by hand. The shared helpers walk the schema files from the two
 * envelope types; the tests then create each message by name, fill it, serialise it and parse it
 * again. They cover the set of files, the keeping of unknown fields and enum numbers, the refusal
 * of invalid UTF-8 and the limit on nesting. A log handler installed for the whole run collects
 * protobuf's messages in one shared list, which the UTF-8 test clears before each field.
 */
#include "SchemaReflectionTest.h"

#include <QTest>

#include <google/protobuf/stubs/logging.h>
#include <google/protobuf/unknown_field_set.h>
#include <google/protobuf/util/message_differencer.h>

#include <set>
#include <vector>

#include "ProtocolTestHelpers.h"
#include "veloraedu.pb.h"
#include "zepmsg.pb.h"

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;
using protocoltest::Hex;
using protocoltest::NewMessage;
using protocoltest::SchemaFiles;
using protocoltest::SchemaMessages;

namespace {

// Protobuf's own log lines of the running check, so that a test can read which
// field the runtime named.
std::vector<std::string>& CapturedLog()
{
    // Lives until the program ends, so the handler can write to it at any time. There is no lock,
    // so protobuf must log from one thread only while this handler is installed.
    static std::vector<std::string> lines;
    return lines;
}

void CaptureLog(google::protobuf::LogLevel, const char*, int, const std::string& message)
{
    // Level, source file and line are dropped; only the text is searched later.
    CapturedLog().push_back(message);
}

// True if one captured line holds both the quoted field name and the word "parsing". The quotes
// keep a name from matching a longer one that starts or ends with it, and the word keeps out
// complaints logged while serialising.
bool LogNames(const std::string& field_full_name)
{
    for (const std::string& line : CapturedLog()) {
        if (line.find("'" + field_full_name + "'") != std::string::npos &&
            line.find("parsing") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// 0xC3 opens a two-byte UTF-8 sequence and needs a second byte from 0x80 to 0xBF; 0x28 is a plain
// "(", so the sequence is broken. There is no zero byte inside, so the array can be used as a C
// string.
const char kInvalidUtf8[] = "ok\xC3\x28";

// Set by initTestCase and handed back by cleanupTestCase.
google::protobuf::LogHandler* previous_log_handler = nullptr;

// A number the enum does not name.
int UnnamedNumber(const google::protobuf::EnumDescriptor* enumeration)
{
    // The search gives the same number for the same enum on each call, so the round-trip test can
    // call it again to get the value it expects.
    int number = 1000;
    while (enumeration->FindValueByNumber(number)) {
        ++number;
    }
    return number;
}

// A field number the message does not declare.
int UndeclaredNumber(const Descriptor* descriptor, int from)
{
    // The start number itself may be returned, so a caller that wants a second number must start
    // one above the first.
    while (descriptor->FindFieldByNumber(from)) {
        ++from;
    }
    return from;
}

// Sets every field (the first member of each oneof) to a value that is
// written, enums to numbers outside the schema, and adds two unknown fields.
// Sub-messages are filled down to depth 2, below that left present but empty.
void Fill(Message* message, int depth)
{
    const Descriptor* descriptor = message->GetDescriptor();
    const Reflection* reflection = message->GetReflection();
    for (int i = 0; i < descriptor->field_count(); ++i) {
        const FieldDescriptor* field = descriptor->field(i);
        // Setting another member of a oneof clears the one set before it, so only the first member
        // is filled and the others are left alone.
        if (field->containing_oneof() && field->index_in_oneof() != 0) {
            continue;
        }
        // Two elements per repeated field make the round trip cover real lists.
        const int copies = field->is_repeated() ? 2 : 1;
        for (int copy = 0; copy < copies; ++copy) {
            const bool repeated = field->is_repeated();
            switch (field->cpp_type()) {
                // None of the values is zero, false or empty, because proto3 does not write a
                // plain field that holds its default. The 64-bit value, minus 2^40, would not
                // survive being cut to 32 bits.
                case FieldDescriptor::CPPTYPE_INT32:
                    repeated ? reflection->AddInt32(message, field, -7)
                             : reflection->SetInt32(message, field, -7);
                    break;
                case FieldDescriptor::CPPTYPE_INT64:
                    repeated ? reflection->AddInt64(message, field, -(Q_INT64_C(1) << 40))
                             : reflection->SetInt64(message, field, -(Q_INT64_C(1) << 40));
                    break;
                case FieldDescriptor::CPPTYPE_UINT32:
                    repeated ? reflection->AddUInt32(message, field, 0xFFFFFFFFu)
                             : reflection->SetUInt32(message, field, 0xFFFFFFFFu);
                    break;
                case FieldDescriptor::CPPTYPE_DOUBLE:
                    repeated ? reflection->AddDouble(message, field, 2.5)
                             : reflection->SetDouble(message, field, 2.5);
                    break;
                case FieldDescriptor::CPPTYPE_BOOL:
                    repeated ? reflection->AddBool(message, field, true)
                             : reflection->SetBool(message, field, true);
                    break;
                case FieldDescriptor::CPPTYPE_ENUM: {
                    // Proto3 enums are open: a number without a name is stored in the field itself
                    // and not moved to the unknown fields.
                    const int number = UnnamedNumber(field->enum_type());
                    repeated ? reflection->AddEnumValue(message, field, number)
                             : reflection->SetEnumValue(message, field, number);
                    break;
                }
                case FieldDescriptor::CPPTYPE_STRING: {
                    // String and bytes fields share one C++ type but need different content. The
                    // bytes value is not valid UTF-8, which a proto3 string would refuse on
                    // parsing, and it has a zero in the middle, hence the explicit length of 3.
                    const std::string value = field->type() == FieldDescriptor::TYPE_BYTES
                                                  ? std::string("\xFF\x00\x80", 3)
                                                  : "文字";
                    repeated ? reflection->AddString(message, field, value)
                             : reflection->SetString(message, field, value);
                    break;
                }
                case FieldDescriptor::CPPTYPE_MESSAGE: {
                    // The parent owns the child. Even when nothing is put into it, the child
                    // counts as present and is written with length zero.
                    Message* child = repeated ? reflection->AddMessage(message, field)
                                              : reflection->MutableMessage(message, field);
                    // The root is filled at depth 0, its children at 1 and theirs at 2; messages
                    // inside those stay empty. This bound also ends the recursion for types that
                    // contain themselves, such as a comment with its origin.
                    if (depth < 2) {
                        Fill(child, depth + 1);
                    }
                    break;
                }
                default:
                    // A field type without a case above, such as float or uint64, lands here. The
                    // failure is recorded but does not stop the callers, which go on with a partly
                    // filled message.
                    QTest::qFail(qPrintable(QStringLiteral("unexpected field type in %1")
                                                .arg(QString::fromStdString(field->full_name()))),
                                 __FILE__, __LINE__);
                    return;
            }
        }
    }
    // Runs for each filled message, nested ones included. If neither number is declared, the two
    // fields get 9000 and 9001, and the second search starts above the first so that they never
    // share a number.
    google::protobuf::UnknownFieldSet* unknown = reflection->MutableUnknownFields(message);
    const int first = UndeclaredNumber(descriptor, 9000);
    unknown->AddVarint(first, 42);
    unknown->AddLengthDelimited(UndeclaredNumber(descriptor, first + 1), "kept");
}

}  // namespace

void SchemaReflectionTest::initTestCase()
{
    // SetLogHandler returns the handler it replaces, which is kept for the end of the run.
    previous_log_handler = google::protobuf::SetLogHandler(&CaptureLog);
}

void SchemaReflectionTest::cleanupTestCase()
{
    // Back to the handler before (the runtime's own, which writes to stderr).
    google::protobuf::SetLogHandler(previous_log_handler);
}

void SchemaReflectionTest::EverySchemaFileIsRegistered()
{
    QStringList names;
    for (const FileDescriptor* file : SchemaFiles()) {
        // The other tests rely on proto3 rules: enums that keep unnamed numbers and strings that
        // are checked for UTF-8. Comparing words and not a bool makes the failure message
        // readable.
        QCOMPARE(QString::fromStdString(file->syntax() == FileDescriptor::SYNTAX_PROTO3 ? "proto3" : "other"),
                 QStringLiteral("proto3"));
        names << QString::fromStdString(file->name());
    }
    // Sorting removes the dependence on the order in which the helper walks the imports. A new
    // schema file has to be added to the list below at its sorted place.
    names.sort();
    const QStringList expected{
        "common.proto",        "edu_common.proto",     "edu_msgack.proto",
        "edu_msgbullet.proto", "edu_msgcomment.proto", "edu_msgconfig.proto",
        "edu_msgevent.proto",  "edu_msgsys.proto",     "edu_msgunderstand.proto",
        "error.proto",         "msgactivity.proto",    "msgad.proto",
        "msgadst.proto",       "msgcomment.proto",     "msgcoupon.proto",
        "msgfile.proto",       "msgimobject.proto",    "msglike.proto",
        "msgnamecard.proto",   "msgpicture.proto",     "msgposition.proto",
        "msgred.proto",        "msgsys.proto",         "msgsysack.proto",
        "msgsysnotice.proto",  "msgsysread.proto",     "msgsysrecall.proto",
        "msgtext.proto",       "msgtransfer.proto",    "msgvideo.proto",
        "msgvoice.proto",      "smallmsg.proto",       "veloraedu.proto",
        "zepmsg.proto",
    };
    QCOMPARE(names, expected);
}

void SchemaReflectionTest::RoundTripKeepsUnknownFieldsAndEnumValues()
{
    // Counts the types, so that a walk that finds too few or none cannot pass unnoticed.
    int walked = 0;
    for (const Descriptor* descriptor : SchemaMessages()) {
        const QString name = QString::fromStdString(descriptor->full_name());
        std::unique_ptr<Message> original = NewMessage(descriptor->full_name());
        Fill(original.get(), 0);
        const std::string bytes = original->SerializeAsString();

        std::unique_ptr<Message> parsed = NewMessage(descriptor->full_name());
        QVERIFY2(parsed->ParseFromString(bytes), qPrintable(name));
        // Equals compares the content, unknown fields included; the comparison of bytes after it
        // is stricter and also pins the order of the fields on the wire.
        QVERIFY2(google::protobuf::util::MessageDifferencer::Equals(*original, *parsed), qPrintable(name));
        QCOMPARE(Hex(parsed->SerializeAsString()), Hex(bytes));

        const google::protobuf::UnknownFieldSet& unknown = parsed->GetReflection()->GetUnknownFields(*parsed);
        // Unknown fields keep the order in which they were read, so the varint comes first and the
        // text second. Exactly two means that no declared field ended up among them.
        QVERIFY2(unknown.field_count() == 2 && unknown.field(0).varint() == 42 &&
                     unknown.field(1).length_delimited() == "kept",
                 qPrintable(name));
        for (int i = 0; i < descriptor->field_count(); ++i) {
            const FieldDescriptor* field = descriptor->field(i);
            // Looks at single enum fields of the outer message only; nested and repeated ones are
            // covered by the comparisons above. An enum that is a later member of a oneof would
            // read as its default here, because Fill skips it.
            if (field->cpp_type() == FieldDescriptor::CPPTYPE_ENUM && !field->is_repeated()) {
                QCOMPARE(parsed->GetReflection()->GetEnumValue(*parsed, field),
                         UnnamedNumber(field->enum_type()));
            }
        }
        ++walked;
    }
    // 145 message types of the chat channel, 29 of the classroom.
    QCOMPARE(walked, 145 + 29);
}

// Tests one field at a time in an otherwise empty message, so a refused parse can only come from
// that field. The captured log then confirms that protobuf named it.
void SchemaReflectionTest::InvalidUtf8InAnyStringFailsTheParse()
{
    int strings = 0;
    for (const Descriptor* descriptor : SchemaMessages()) {
        for (int i = 0; i < descriptor->field_count(); ++i) {
            const FieldDescriptor* field = descriptor->field(i);
            // Bytes fields pass this filter too, since they have the same C++ type. Repeated
            // fields are left out because SetString works on single fields only.
            if (field->cpp_type() != FieldDescriptor::CPPTYPE_STRING || field->is_repeated()) {
                continue;
            }
            const QString name = QString::fromStdString(field->full_name());
            std::unique_ptr<Message> message = NewMessage(descriptor->full_name());
            message->GetReflection()->SetString(message.get(), field, kInvalidUtf8);
            // Drops lines from earlier fields. The complaint about serialising is logged after
            // this point, which is why LogNames also asks for "parsing".
            CapturedLog().clear();
            // Serialising only complains; the bytes go out as they are.
            const std::string bytes = message->SerializeAsString();
            // Proves that the broken bytes reached the wire, so the result of the parse below
            // really depends on them.
            QVERIFY2(bytes.find(kInvalidUtf8) != std::string::npos, qPrintable(name));

            std::unique_ptr<Message> parsed = NewMessage(descriptor->full_name());
            // Bytes fields act as the counter-check: the same content must parse there, because
            // only strings are checked for UTF-8.
            if (field->type() == FieldDescriptor::TYPE_BYTES) {
                QVERIFY2(parsed->ParseFromString(bytes), qPrintable(name));
            } else {
                QVERIFY2(!parsed->ParseFromString(bytes), qPrintable(name));
                QVERIFY2(LogNames(field->full_name()), qPrintable(name));
                // Counts string fields only, not bytes, for the lower bound at the end.
                ++strings;
            }
        }
    }
    // Every message-family file has string fields; the notice file alone has 41.
    QVERIFY(strings > 100);
}

void SchemaReflectionTest::InvalidUtf8FailsTheWholeEnvelope_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("path");
    // A path of field names from the envelope down to one string field; lists
    // get one element.
    QTest::newRow("chat version") << "comproto.ZEPMSG"
                                  << "version";
    QTest::newRow("comment author nickname") << "comproto.ZEPMSG"
                                             << "zepMsgContent.msgCommentList.commentAuthor.nickname";
    QTest::newRow("activity text content")
        << "comproto.ZEPMSG"
        << "zepMsgContent.msgActivityList.activityContent.text.text.content";
    QTest::newRow("notice question title") << "comproto.ZEPMSG"
                                           << "zepMsgContent.msgSysNoticeList.adstQuestion.title";
    QTest::newRow("object red packet text") << "comproto.ZEPMSG"
                                            << "zepMsgContent.msgObjectList.msgRed.red.msg";
    QTest::newRow("bullet content") << "eduproto.VLEDUMSG"
                                    << "msgContent.msgBullet.content";
    QTest::newRow("query params") << "eduproto.VLEDUMSG"
                                  << "msgContent.msgSys.query.params";
    QTest::newRow("context author nickname") << "eduproto.VLEDUMSG"
                                             << "context.activityAuthor.nickname";
    // The quoted text sits two origins deep, so the row also covers a message type nested in
    // itself.
    QTest::newRow("quoted comment") << "eduproto.VLEDUMSG"
                                    << "msgContent.msgComment.comment.origin.origin.content";
}

// Builds an envelope that holds nothing but the path to one broken string and expects the outer
// parse to fail, however deep the string lies. With "msgContent.msgBullet.content" the loop adds
// one block, adds one bullet to it and sets the bullet's content.
void SchemaReflectionTest::InvalidUtf8FailsTheWholeEnvelope()
{
    QFETCH(QString, type);
    QFETCH(QString, path);
    std::unique_ptr<Message> envelope = NewMessage(type.toStdString());
    Message* message = envelope.get();
    const QStringList names = path.split(QLatin1Char('.'));
    for (int i = 0; i < names.size(); ++i) {
        const FieldDescriptor* field = message->GetDescriptor()->FindFieldByName(names[i].toStdString());
        // A misspelt or renamed field in a row stops the test here with its name, before
        // reflection is called with a null field.
        QVERIFY2(field, qPrintable(names[i]));
        const Reflection* reflection = message->GetReflection();
        // The last name must be a single string field and the names before it message fields,
        // since the reflection calls do not convert between kinds.
        if (i + 1 == names.size()) {
            reflection->SetString(message, field, kInvalidUtf8);
        } else {
            message = field->is_repeated() ? reflection->AddMessage(message, field)
                                           : reflection->MutableMessage(message, field);
        }
    }
    std::unique_ptr<Message> parsed = NewMessage(type.toStdString());
    QVERIFY(!parsed->ParseFromString(envelope->SerializeAsString()));
}

void SchemaReflectionTest::NestingDepth_data()
{
    QTest::addColumn<int>("origins");
    QTest::addColumn<bool>("innermost_author");
    QTest::addColumn<bool>("parses");
    // Envelope, block, comment message and first comment take three levels;
    // each origin one more, an author one more; the runtime allows 100.
    QTest::newRow("97 origins") << 97 << false << true;
    // The limit lies between the first two rows: 3 + 97 = 100 levels still parse, 3 + 98 = 101 do
    // not.
    QTest::newRow("98 origins") << 98 << false << false;
    // The author takes the place of one origin: 3 + 96 + 1 = 100 parses.
    QTest::newRow("96 origins and an author") << 96 << true << true;
    // One origin more gives 3 + 97 + 1 = 101 levels, which is refused.
    QTest::newRow("97 origins and an author") << 97 << true << false;
}

void SchemaReflectionTest::NestingDepth()
{
    QFETCH(int, origins);
    QFETCH(bool, innermost_author);
    QFETCH(bool, parses);
    eduproto::VLEDUMSG envelope;
    // This first comment is not an origin itself, so after the loop there is one comment more than
    // `origins`.
    eduproto::COMMENT* comment = envelope.add_msgcontent()->add_msgcomment()->add_comment();
    for (int i = 0; i < origins; ++i) {
        comment->set_id(i);
        // Asking for the mutable origin creates it and marks it present, so the last one takes up
        // a level even though it stays empty.
        comment = comment->mutable_origin();
    }
    if (innermost_author) {
        // Hangs the author below the innermost comment, where it adds a level; on an outer comment
        // it would not deepen the message.
        comment->mutable_author()->set_userid(1);
    }
    eduproto::VLEDUMSG parsed;
    // The limit belongs to the parser, so the envelope can be built and serialised at either depth
    // and only the parse differs.
    QCOMPARE(parsed.ParseFromString(envelope.SerializeAsString()), parses);
    // A refused parse may leave `parsed` half filled, so the bytes are compared only where success
    // is expected.
    if (parses) {
        QCOMPARE(Hex(parsed.SerializeAsString()), Hex(envelope.SerializeAsString()));
    }
}
