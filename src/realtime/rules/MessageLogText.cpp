#include "MessageLogText.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::TextFormat;

const std::string kMask = "***";

// Prints the mask in place of a secret field's value.
class MaskPrinter : public TextFormat::FastFieldValuePrinter {
public:
    void PrintString(const std::string&, TextFormat::BaseTextGenerator* generator) const override
    {
        FastFieldValuePrinter::PrintString(kMask, generator);
    }
    void PrintBytes(const std::string&, TextFormat::BaseTextGenerator* generator) const override
    {
        FastFieldValuePrinter::PrintBytes(kMask, generator);
    }
};

// Registers the mask for every string or bytes field with a secret's name
// that a message of `type` can hold, at any depth.
void RegisterMasks(const Descriptor* type, TextFormat::Printer* printer, std::set<const Descriptor*>* seen)
{
    if (!seen->insert(type).second)
        return;
    for (int index = 0; index < type->field_count(); ++index) {
        const FieldDescriptor* field = type->field(index);
        if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
            RegisterMasks(field->message_type(), printer, seen);
        } else if (field->cpp_type() == FieldDescriptor::CPPTYPE_STRING &&
                   IsSecretFieldName(QString::fromStdString(field->name()))) {
            // Each field is met once, so the registration succeeds and the
            // printer takes the object.
            printer->RegisterFieldValuePrinter(field, new MaskPrinter);
        }
    }
}

// One printer per message type, made on first use and never changed after:
// the envelopes of a connection share it, on whatever thread they are read.
// Printing through it leaves the message as it is, so no copy is made.
const TextFormat::Printer& PrinterFor(const Descriptor* type)
{
    static std::mutex mutex;
    static std::map<const Descriptor*, std::unique_ptr<TextFormat::Printer>> printers;
    std::lock_guard<std::mutex> lock(mutex);
    std::unique_ptr<TextFormat::Printer>& printer = printers[type];
    if (!printer) {
        printer = std::make_unique<TextFormat::Printer>();
        std::set<const Descriptor*> seen;
        RegisterMasks(type, printer.get(), &seen);
    }
    return *printer;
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
    std::string text;
    PrinterFor(message.GetDescriptor()).PrintToString(message, &text);
    return QString::fromStdString(text);
}
