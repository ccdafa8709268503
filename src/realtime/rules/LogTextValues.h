#pragma once

// The value forms of the runtime's text printer, shared by the two ways
// LogTextPrinter reads a message (reflection, wire bytes).

#include "LogTextPrinter.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/stubs/strutil.h>

#include <QtGlobal>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>

struct LogTextPrinter::Field {
    const google::protobuf::FieldDescriptor* descriptor;
    const Type* message = nullptr;  // for message fields
    bool masked = false;
    bool implicit = false;  // singular without presence: set when not zero
};

namespace logtext {

constexpr int kIndentStep = 2;  // the runtime's printer indents by two spaces

// False, with nothing written, for a zero that is not to be printed.
template <typename Number>
bool AppendNumber(Number value, bool zero_too, std::string* out)
{
    if (value == 0 && !zero_too)
        return false;
    char digits[24];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    out->append(digits, end.ptr);
    return true;
}

template <typename Float>
auto BitsOf(Float value)
{
    std::conditional_t<sizeof(Float) == 8, quint64, quint32> bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline void AppendFloat(float value, std::string* out)
{
    out->append(std::isnan(value) ? std::string("nan") : google::protobuf::SimpleFtoa(value));
}

inline void AppendFloat(double value, std::string* out)
{
    out->append(std::isnan(value) ? std::string("nan") : google::protobuf::SimpleDtoa(value));
}

// Open enums: a number without a name is printed as the number.
inline void AppendEnum(const google::protobuf::FieldDescriptor* field, int value, std::string* out)
{
    const google::protobuf::EnumValueDescriptor* named = field->enum_type()->FindValueByNumber(value);
    if (named)
        out->append(named->name());
    else
        AppendNumber(value, true, out);
}

inline void AppendString(bool masked, google::protobuf::StringPiece value, std::string* out)
{
    if (masked) {
        out->append("\"***\"");
        return;
    }
    out->push_back('"');
    google::protobuf::CEscapeAndAppend(value, out);
    out->push_back('"');
}

}  // namespace logtext
