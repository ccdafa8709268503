#pragma once

#include <QByteArray>
#include <QString>
#include <QTest>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>

#include <memory>
#include <string>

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

}  // namespace protocoltest
