#include "MessageLogText.h"

#include "LogTextPrinter.h"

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

bool IsSecretField(const FieldDescriptor* field)
{
    return IsSecretFieldName(QString::fromStdString(field->name()));
}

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
        } else if (field->cpp_type() == FieldDescriptor::CPPTYPE_STRING && IsSecretField(field)) {
            // Each field is met once, so the registration succeeds and the
            // printer takes the object.
            printer->RegisterFieldValuePrinter(field, new MaskPrinter);
        }
    }
}

// The printers of one message type: the table-driven one, and the runtime's
// for what that one leaves to it. Both print the same text.
struct Printers {
    explicit Printers(const Descriptor* type) : fast(type, IsSecretField)
    {
        std::set<const Descriptor*> seen;
        RegisterMasks(type, &runtime, &seen);
    }
    LogTextPrinter fast;
    TextFormat::Printer runtime;
};

// Made on first use and never changed after: the envelopes of a connection
// share them, on whatever thread they are read. Printing leaves the message as
// it is, so no copy is made.
const Printers& PrintersFor(const Descriptor* type)
{
    static std::mutex mutex;
    static std::map<const Descriptor*, std::unique_ptr<Printers>> printers;
    std::lock_guard<std::mutex> lock(mutex);
    std::unique_ptr<Printers>& entry = printers[type];
    if (!entry)
        entry = std::make_unique<Printers>(type);
    return *entry;
}

}  // namespace

bool IsSecretFieldName(const QString& field_name)
{
    const QString name = field_name.toLower();
    return name == QLatin1String("session") || name == QLatin1String("sessionid") ||
           name.contains(QLatin1String("token")) || name.contains(QLatin1String("password")) ||
           name.contains(QLatin1String("secret")) || name.endsWith(QLatin1String("key"));
}

void AppendMessageLogText(const Message& message, std::string* out)
{
    const Printers& printers = PrintersFor(message.GetDescriptor());
    if (printers.fast.Print(message, out))
        return;
    std::string text;
    printers.runtime.PrintToString(message, &text);
    out->append(text);
}

void AppendMessageLogText(const Message& message, const std::string& wire, std::string* out)
{
    if (!PrintersFor(message.GetDescriptor()).fast.PrintWire(wire, out))
        AppendMessageLogText(message, out);
}

QString MessageLogText(const Message& message)
{
    std::string text;
    AppendMessageLogText(message, &text);
    return QString::fromStdString(text);
}
