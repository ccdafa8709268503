#pragma once

#include <QByteArray>
#include <QString>
#include <QTest>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "veloraedu.pb.h"
#include "zepmsg.pb.h"

namespace protocoltest {

// "0A 03 61" -> bytes; spaces are ignored.
inline std::string Bytes(const char* hex)
{
    QByteArray compact = QByteArray(hex).replace(' ', QByteArray());
    return QByteArray::fromHex(compact).toStdString();
}

// Bytes -> "0A 03 61", for readable failure messages.
inline QString Hex(const std::string& bytes)
{
    return QString::fromLatin1(QByteArray::fromStdString(bytes).toHex(' ').toUpper());
}

// A new, empty message of a generated type named by its full name, or null.
inline std::unique_ptr<google::protobuf::Message> NewMessage(const std::string& full_name)
{
    const google::protobuf::Descriptor* descriptor =
        google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(full_name);
    if (!descriptor) {
        return nullptr;
    }
    const google::protobuf::Message* prototype =
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(descriptor);
    return std::unique_ptr<google::protobuf::Message>(prototype->New());
}

// A message of a generated type from its text form; a bad text fails the test.
template <typename MessageType>
MessageType FromText(const QString& text)
{
    MessageType message;
    if (!google::protobuf::TextFormat::ParseFromString(text.toStdString(), &message)) {
        QTest::qFail(qPrintable(QStringLiteral("bad text form: %1").arg(text)), __FILE__, __LINE__);
    }
    return message;
}

// The text form of a message with its UTF-8 text left readable, for failure
// messages.
inline QString TextOf(const google::protobuf::Message& message)
{
    std::string text;
    google::protobuf::TextFormat::Printer printer;
    printer.SetUseUtf8StringEscaping(true);
    printer.PrintToString(message, &text);
    return QString::fromStdString(text);
}

// Every schema file of both channels, reached from the two envelope files.
inline std::vector<const google::protobuf::FileDescriptor*> SchemaFiles()
{
    std::vector<const google::protobuf::FileDescriptor*> files;
    std::set<const google::protobuf::FileDescriptor*> seen;
    std::vector<const google::protobuf::FileDescriptor*> pending{comproto::ZEPMSG::descriptor()->file(),
                                                                 eduproto::VLEDUMSG::descriptor()->file()};
    while (!pending.empty()) {
        const google::protobuf::FileDescriptor* file = pending.back();
        pending.pop_back();
        if (!seen.insert(file).second || file->package() == "google.protobuf") {
            continue;
        }
        files.push_back(file);
        for (int i = 0; i < file->dependency_count(); ++i) {
            pending.push_back(file->dependency(i));
        }
    }
    return files;
}

// Their top-level message types.
inline std::vector<const google::protobuf::Descriptor*> SchemaMessages()
{
    std::vector<const google::protobuf::Descriptor*> messages;
    for (const google::protobuf::FileDescriptor* file : SchemaFiles()) {
        for (int i = 0; i < file->message_type_count(); ++i) {
            messages.push_back(file->message_type(i));
        }
    }
    return messages;
}

}  // namespace protocoltest
