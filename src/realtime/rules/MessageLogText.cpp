#include "MessageLogText.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>

#include <memory>
#include <vector>

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

const std::string kMask = "***";

void MaskSecrets(Message* message)
{
    const Reflection* reflection = message->GetReflection();
    std::vector<const FieldDescriptor*> fields;
    reflection->ListFields(*message, &fields);
    for (const FieldDescriptor* field : fields) {
        if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
            if (field->is_repeated()) {
                for (int i = 0; i < reflection->FieldSize(*message, field); ++i) {
                    MaskSecrets(reflection->MutableRepeatedMessage(message, field, i));
                }
            } else {
                MaskSecrets(reflection->MutableMessage(message, field));
            }
        } else if (field->cpp_type() == FieldDescriptor::CPPTYPE_STRING &&
                   IsSecretFieldName(QString::fromStdString(field->name()))) {
            if (field->is_repeated()) {
                for (int i = 0; i < reflection->FieldSize(*message, field); ++i) {
                    reflection->SetRepeatedString(message, field, i, kMask);
                }
            } else {
                reflection->SetString(message, field, kMask);
            }
        }
    }
}

}  // namespace

bool IsSecretFieldName(const QString& field_name)
{
    const QString name = field_name.toLower();
    return name == QLatin1String("session") || name == QLatin1String("sessionid") ||
           name.contains(QLatin1String("token")) || name.contains(QLatin1String("password")) ||
           name.contains(QLatin1String("secret")) || name.endsWith(QLatin1String("key"));
}

QString MessageLogText(const Message& message)
{
    // Mask a copy: the caller's message is not touched.
    std::unique_ptr<Message> copy(message.New());
    copy->CopyFrom(message);
    MaskSecrets(copy.get());
    std::string text;
    google::protobuf::TextFormat::PrintToString(*copy, &text);
    return QString::fromStdString(text);
}
