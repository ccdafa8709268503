#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace google {
namespace protobuf {
class Descriptor;
class FieldDescriptor;
class Message;
class Reflection;
}  // namespace protobuf
}  // namespace google

// Writes a message in the runtime's multi-line text form, byte for byte as
// TextFormat::Printer does with its defaults, with the value of every string
// or bytes field that `masked` names printed as "***". It walks tables of
// fields built once per message type, where the runtime's printer lists and
// sorts the set fields of every message it meets and asks a map of custom
// printers for each: a received envelope prints in about a third of the time.
// Immutable once made, so threads share it.
class LogTextPrinter {
public:
    using FieldFilter = std::function<bool(const google::protobuf::FieldDescriptor*)>;

    LogTextPrinter(const google::protobuf::Descriptor* type, const FieldFilter& masked);
    ~LogTextPrinter();

    // Appends the text form of `message`, of the type given at construction.
    // False, with `out` as it was, when the message holds what only the
    // runtime's printer renders (unknown fields); types with extensions, maps
    // or groups are never printed here (`Handles`).
    bool Print(const google::protobuf::Message& message, std::string* out) const;
    // The same text read from the wire bytes the message was parsed from
    // without error, which needs no reflection: about a tenth of the time.
    // False, with `out` as it was, for what the parse alone settles (a
    // singular field given twice, two members of a oneof, unknown fields):
    // then Print the message.
    bool PrintWire(const std::string& bytes, std::string* out) const;
    bool Handles() const { return handles_; }

    // The table of one message type (LogTextValues.h), for the printer's own files.
    struct Field;
    struct Type {
        std::vector<Field> fields;  // by number, as the runtime prints them
    };

private:
    const Type* TableFor(const google::protobuf::Descriptor* type, const FieldFilter& masked);
    bool PrintFields(const google::protobuf::Message& message, const Type& type, int indent,
                     std::string* out) const;
    bool PrintWireFields(const char* data, size_t size, const Type& type, int indent, std::string* out) const;
    // False, with nothing written, for an implicit field at its zero value.
    bool PrintValue(const google::protobuf::Message& message, const google::protobuf::Reflection& reflection,
                    const Field& field, int index, std::string* out) const;

    std::map<const google::protobuf::Descriptor*, std::unique_ptr<Type>> types_;
    const Type* root_ = nullptr;
    bool handles_ = true;
    bool wire_ = true;  // PrintWire reads these types
};
