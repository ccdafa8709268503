/*
 * Prints protobuf messages as text from field tables prepared in the constructor. TableFor builds
 * one table per message type reachable from the root and notes in handles_ and wire_ whether the
 * two print paths can be used. Print then walks message and table side by side: PrintFields writes
 * names, braces and nested messages, and PrintValue writes scalars and strings. After construction
 * nothing in the printer changes. A false from Print means that the caller has to render the
 * message by other means.
 */
#include "LogTextPrinter.h"

#include "LogTextValues.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/stubs/strutil.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>

#include <QtGlobal>

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

using namespace logtext;

LogTextPrinter::LogTextPrinter(const Descriptor* type, const FieldFilter& masked)
{
    // Tables for all message types reachable from the root are built here, so printing never has
    // to add one.
    root_ = TableFor(type, masked);
}

LogTextPrinter::~LogTextPrinter() = default;

const LogTextPrinter::Type* LogTextPrinter::TableFor(const Descriptor* type, const FieldFilter& masked)
{
    std::unique_ptr<Type>& slot = types_[type];
    if (slot)
        return slot.get();  // met before, perhaps still being filled: recursive types
    // The table is stored before its fields are visited; otherwise a message type that contains
    // itself would recurse without end.
    slot = std::make_unique<Type>();
    Type* table = slot.get();
    // The flag covers the whole printer: one such type anywhere below the root makes Print and
    // PrintWire refuse every message.
    if (type->extension_range_count() > 0)
        handles_ = false;
    // Closed enums and other presence rules: the wire path knows proto3 alone.
    if (type->file()->syntax() != google::protobuf::FileDescriptor::SYNTAX_PROTO3)
        wire_ = false;
    std::vector<const FieldDescriptor*> fields;
    for (int index = 0; index < type->field_count(); ++index)
        fields.push_back(type->field(index));
    // Declaration order may differ from number order. Besides the print order, the binary search
    // in PrintWireFields depends on this sort.
    std::sort(fields.begin(), fields.end(),
              [](const FieldDescriptor* a, const FieldDescriptor* b) { return a->number() < b->number(); });
    for (const FieldDescriptor* descriptor : fields) {
        if (descriptor->is_map() || descriptor->type() == FieldDescriptor::TYPE_GROUP)
            handles_ = false;
        Field field{descriptor};
        // Implicit means a singular field that cannot tell "not set" from its zero value. Repeated
        // fields are excluded, so a 0 or an empty string among their elements is printed.
        field.implicit = !descriptor->is_repeated() && !descriptor->has_presence();
        if (descriptor->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE)
            field.message = TableFor(descriptor->message_type(), masked);
        else if (descriptor->cpp_type() == FieldDescriptor::CPPTYPE_STRING)
            field.masked = masked(descriptor);
        table->fields.push_back(field);
    }
    return table;
}

bool LogTextPrinter::Print(const Message& message, std::string* out) const
{
    if (!handles_)
        return false;
    // PrintFields can fail deep inside a nested message after writing part of the text. It only
    // works beyond this length, so cutting back to it restores what the caller had.
    const size_t size = out->size();
    if (PrintFields(message, *root_, 0, out))
        return true;
    out->resize(size);
    return false;
}

bool LogTextPrinter::PrintFields(const Message& message, const Type& type, int indent, std::string* out) const
{
    const Reflection* reflection = message.GetReflection();
    // Checked at each level, since a nested message can hold unknown fields when its parent has
    // none.
    if (!reflection->GetUnknownFields(message).empty())
        return false;
    for (const Field& field : type.fields) {
        const FieldDescriptor* descriptor = field.descriptor;
        // A singular field makes one pass and an empty repeated field none. An implicit field is
        // let through without a presence check, as PrintValue decides about it.
        int count = 1;
        if (descriptor->is_repeated())
            count = reflection->FieldSize(message, descriptor);
        else if (!field.implicit && !reflection->HasField(message, descriptor))
            continue;
        for (int j = 0; j < count; ++j) {
            // -1 marks a singular field, here and in PrintValue; reflection has separate getters
            // for singular and repeated fields.
            const int index = descriptor->is_repeated() ? j : -1;
            // The name is written before it is known whether a value follows. For an implicit
            // number holding 0, the indent, the name and ": " are cut off again from here.
            const size_t start = out->size();
            out->append(static_cast<size_t>(indent), ' ');
            out->append(descriptor->name());
            if (field.message) {
                out->append(" {\n");
                const Message& sub = index < 0 ? reflection->GetMessage(message, descriptor)
                                               : reflection->GetRepeatedMessage(message, descriptor, index);
                // A message that is present but empty still prints its name and both braces, since
                // only the part between them comes from this call.
                if (!PrintFields(sub, *field.message, indent + kIndentStep, out))
                    return false;
                out->append(static_cast<size_t>(indent), ' ');
                out->append("}\n");
            } else {
                out->append(": ");
                if (!PrintValue(message, *reflection, field, index, out)) {
                    out->resize(start);  // an implicit field at its zero value is not set
                    continue;
                }
                out->push_back('\n');
            }
        }
    }
    return true;
}

bool LogTextPrinter::PrintValue(const Message& message, const Reflection& r, const Field& field, int index,
                                std::string* out) const
{
    const FieldDescriptor* d = field.descriptor;
    const bool one = index < 0;
    // What the runtime counts as set for a field without presence: not zero,
    // not empty; for floating point any bit set, so -0.0 is set.
    const bool all = !field.implicit;
    switch (d->cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            return AppendNumber(one ? r.GetInt32(message, d) : r.GetRepeatedInt32(message, d, index), all,
                                out);
        case FieldDescriptor::CPPTYPE_INT64:
            return AppendNumber(one ? r.GetInt64(message, d) : r.GetRepeatedInt64(message, d, index), all,
                                out);
        case FieldDescriptor::CPPTYPE_UINT32:
            return AppendNumber(one ? r.GetUInt32(message, d) : r.GetRepeatedUInt32(message, d, index), all,
                                out);
        case FieldDescriptor::CPPTYPE_UINT64:
            return AppendNumber(one ? r.GetUInt64(message, d) : r.GetRepeatedUInt64(message, d, index), all,
                                out);
        case FieldDescriptor::CPPTYPE_FLOAT: {
            const float value = one ? r.GetFloat(message, d) : r.GetRepeatedFloat(message, d, index);
            if (!all && BitsOf(value) == 0)
                return false;
            AppendFloat(value, out);
            return true;
        }
        case FieldDescriptor::CPPTYPE_DOUBLE: {
            const double value = one ? r.GetDouble(message, d) : r.GetRepeatedDouble(message, d, index);
            if (!all && BitsOf(value) == 0)
                return false;
            AppendFloat(value, out);
            return true;
        }
        case FieldDescriptor::CPPTYPE_BOOL: {
            const bool value = one ? r.GetBool(message, d) : r.GetRepeatedBool(message, d, index);
            if (!all && !value)
                return false;
            out->append(value ? "true" : "false");
            return true;
        }
        case FieldDescriptor::CPPTYPE_ENUM: {
            // Open enums: a number without a name is printed as the number.
            const int value = one ? r.GetEnumValue(message, d) : r.GetRepeatedEnumValue(message, d, index);
            if (!all && value == 0)
                return false;
            AppendEnum(d, value, out);
            return true;
        }
        case FieldDescriptor::CPPTYPE_STRING: {
            // Reflection may return a reference to this buffer when the field is not stored as a
            // std::string, so it has to live as long as value is used.
            std::string scratch;
            const std::string& value = one ? r.GetStringReference(message, d, &scratch)
                                           : r.GetRepeatedStringReference(message, d, index, &scratch);
            // The test looks at the real value, before masking: an implicit field that is empty is
            // left out even when it is masked.
            if (!all && value.empty())
                return false;
            AppendString(field.masked, value, out);
            return true;
        }
        case FieldDescriptor::CPPTYPE_MESSAGE:
            break;  // printed by PrintFields
    }
    return true;
}
