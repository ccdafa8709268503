// LogTextPrinter reading wire bytes: the fields of each message are read in
// the order they came, sorted by number as the runtime prints them, and
// their values decoded as the parser does.
#include "LogTextPrinter.h"

#include "LogTextValues.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

using google::protobuf::FieldDescriptor;
using namespace logtext;

namespace {

// The low three bits of a tag. The group markers 3 and 4 are left out: no field maps to them, so a
// tag carrying one is refused in PrintWireFields.
enum WireType { kVarint = 0, kFixed64 = 1, kLengthDelimited = 2, kFixed32 = 5 };

// One field as it came: which, and its value or bytes.
struct WireField {
    // Points into the printer's table, which has one entry per field, so equal pointers mean the
    // same field.
    const LogTextPrinter::Field* field;
    // Kept as it came, because a repeated number may arrive singly or packed and is then printed
    // differently.
    int wire;
    quint64 value = 0;           // varint or fixed
    // Points into the caller's bytes without a copy, so it is valid only during the PrintWire
    // call.
    const char* data = nullptr;  // length-delimited
    size_t size = 0;
};

// Reads forward through a byte range it does not own. Each read checks what is left and returns
// false when the input is too short, leaving the output argument untouched.
class Reader {
public:
    Reader(const char* data, size_t size) : p_(reinterpret_cast<const unsigned char*>(data)), end_(p_ + size)
    {
    }
    bool AtEnd() const { return p_ == end_; }
    bool Varint(quint64* value)
    {
        quint64 result = 0;
        // Seven bits per byte, lowest first: 0xAC 0x02 gives 44 + (2 << 7) = 300. Ten bytes are
        // the limit; if the tenth still has its continuation bit set, the read fails.
        for (int shift = 0; shift < 64; shift += 7) {
            if (p_ == end_)
                return false;
            const unsigned char byte = *p_++;
            result |= static_cast<quint64>(byte & 0x7f) << shift;
            if (!(byte & 0x80)) {
                *value = result;
                return true;
            }
        }
        return false;
    }
    bool Fixed(int bytes, quint64* value)
    {
        if (end_ - p_ < bytes)
            return false;
        quint64 result = 0;
        // Assembled byte by byte, lowest first, so the result does not depend on the byte order of
        // the machine or on alignment.
        for (int i = 0; i < bytes; ++i)
            result |= static_cast<quint64>(p_[i]) << (8 * i);
        p_ += bytes;
        *value = result;
        return true;
    }
    bool Bytes(quint64 size, const char** data)
    {
        // The length comes from the input and can be close to 2^64. Comparing it with the bytes
        // left, instead of adding it to p_ first, avoids overflowing the pointer.
        if (static_cast<quint64>(end_ - p_) < size)
            return false;
        *data = reinterpret_cast<const char*>(p_);
        p_ += size;
        return true;
    }

private:
    const unsigned char* p_;
    const unsigned char* end_;
};

int WireTypeOf(FieldDescriptor::Type type)
{
    switch (type) {
        case FieldDescriptor::TYPE_FIXED64:
        case FieldDescriptor::TYPE_SFIXED64:
        case FieldDescriptor::TYPE_DOUBLE:
            return kFixed64;
        case FieldDescriptor::TYPE_FIXED32:
        case FieldDescriptor::TYPE_SFIXED32:
        case FieldDescriptor::TYPE_FLOAT:
            return kFixed32;
        case FieldDescriptor::TYPE_STRING:
        case FieldDescriptor::TYPE_BYTES:
        case FieldDescriptor::TYPE_MESSAGE:
            return kLengthDelimited;
        // The remaining integer types, bool and enum are varints. Groups would land here too, but
        // a type containing one clears handles_, so PrintWire returns before reading.
        default:
            return kVarint;
    }
}

bool ReadValue(Reader* reader, int wire, quint64* value)
{
    // Not for length-delimited fields: any wire type other than kVarint and kFixed64 is read as
    // four bytes.
    if (wire == kVarint)
        return reader->Varint(value);
    return reader->Fixed(wire == kFixed64 ? 8 : 4, value);
}

// Appends one scalar as the parser would store it; false, with nothing
// written, for an implicit field at its zero value.
bool AppendScalar(const LogTextPrinter::Field& f, quint64 raw, std::string* out)
{
    const bool all = !f.implicit;
    switch (f.descriptor->type()) {
        case FieldDescriptor::TYPE_INT32:
        case FieldDescriptor::TYPE_SFIXED32:
            // The cast keeps the low 32 bits. A negative int32 is sent sign-extended to 64 bits,
            // so -1 arrives as 2^64 - 1 and becomes -1 again.
            return AppendNumber(static_cast<qint32>(raw), all, out);
        case FieldDescriptor::TYPE_INT64:
        case FieldDescriptor::TYPE_SFIXED64:
            return AppendNumber(static_cast<qint64>(raw), all, out);
        case FieldDescriptor::TYPE_UINT32:
        case FieldDescriptor::TYPE_FIXED32:
            return AppendNumber(static_cast<quint32>(raw), all, out);
        case FieldDescriptor::TYPE_UINT64:
        case FieldDescriptor::TYPE_FIXED64:
            return AppendNumber(raw, all, out);
        case FieldDescriptor::TYPE_SINT32: {
            const quint32 n = static_cast<quint32>(raw);
            // Undoes zigzag coding, where the lowest bit is the sign: 4 gives 2 ^ 0 = 2, and 3
            // gives 1 ^ 0xFFFFFFFF = -2. The arithmetic stays unsigned so that the wrap is
            // defined.
            return AppendNumber(static_cast<qint32>((n >> 1) ^ (~(n & 1) + 1)), all, out);
        }
        case FieldDescriptor::TYPE_SINT64:
            return AppendNumber(static_cast<qint64>((raw >> 1) ^ (~(raw & 1) + 1)), all, out);
        case FieldDescriptor::TYPE_BOOL:
            if (!all && raw == 0)
                return false;
            // Any varint other than 0 counts as true, not just 1.
            out->append(raw ? "true" : "false");
            return true;
        case FieldDescriptor::TYPE_ENUM: {
            const int value = static_cast<qint32>(raw);
            if (!all && value == 0)
                return false;
            AppendEnum(f.descriptor, value, out);
            return true;
        }
        case FieldDescriptor::TYPE_FLOAT: {
            const quint32 bits = static_cast<quint32>(raw);
            if (!all && bits == 0)
                return false;
            float value;
            // Copies the bit pattern; a cast would convert the integer's numeric value instead.
            std::memcpy(&value, &bits, sizeof value);
            AppendFloat(value, out);
            return true;
        }
        case FieldDescriptor::TYPE_DOUBLE: {
            if (!all && raw == 0)
                return false;
            double value;
            std::memcpy(&value, &raw, sizeof value);
            AppendFloat(value, out);
            return true;
        }
        default:
            return false;
    }
}

void AppendName(const LogTextPrinter::Field& f, int indent, std::string* out)
{
    out->append(static_cast<size_t>(indent), ' ');
    out->append(f.descriptor->name());
}

}  // namespace

bool LogTextPrinter::PrintWire(const std::string& bytes, std::string* out) const
{
    if (!handles_ || !wire_)
        return false;
    // As in Print, a failure at any depth can leave half a message behind, which is cut off here.
    const size_t size = out->size();
    if (PrintWireFields(bytes.data(), bytes.size(), *root_, 0, out))
        return true;
    out->resize(size);
    return false;
}

bool LogTextPrinter::PrintWireFields(const char* data, size_t size, const Type& type, int indent,
                                     std::string* out) const
{
    // One list per depth, kept by the thread: no allocation once warm. A
    // deque, as growing it for a deeper level leaves this level's list where
    // it is.
    thread_local std::deque<std::vector<WireField>> lists;
    // The indent grows by kIndentStep per level, so it also gives the nesting depth, with 0 for
    // the outermost message.
    const size_t depth = static_cast<size_t>(indent / kIndentStep);
    if (lists.size() <= depth)
        lists.resize(depth + 1);
    std::vector<WireField>& fields = lists[depth];
    // Sibling messages at one depth share this list one after the other; the parent's fields stay
    // untouched one level up while its children are printed.
    fields.clear();
    Reader reader(data, size);
    while (!reader.AtEnd()) {
        quint64 tag = 0;
        if (!reader.Varint(&tag) || tag > 0xffffffffu)
            return false;
        // A tag is the field number shifted left by three, plus the wire type: 18 is field 2,
        // length-delimited.
        const int number = static_cast<int>(tag >> 3);
        const int wire = static_cast<int>(tag & 7);
        const auto found = std::lower_bound(type.fields.begin(), type.fields.end(), number,
                                            [](const Field& f, int n) { return f.descriptor->number() < n; });
        if (found == type.fields.end() || found->descriptor->number() != number)
            return false;  // unknown to this schema: the runtime prints it by number
        const FieldDescriptor* d = found->descriptor;
        // A repeated number may come as one block or element by element, whatever the schema
        // declares; both forms are accepted, even mixed within one message.
        const bool packed = wire == kLengthDelimited && d->is_repeated() && d->is_packable();
        if (wire != WireTypeOf(d->type()) && !packed)
            return false;
        WireField field{&*found, wire};
        if (wire == kLengthDelimited) {
            quint64 length = 0;
            if (!reader.Varint(&length) || !reader.Bytes(length, &field.data))
                return false;
            field.size = static_cast<size_t>(length);
        } else if (!ReadValue(&reader, wire, &field.value)) {
            return false;
        }
        fields.push_back(field);
    }
    // By number, stable, so that the elements of a repeated field keep their
    // order; fields nearly always come sorted, where this is one pass.
    for (size_t i = 1; i < fields.size(); ++i) {
        // A copy, because the shifting below overwrites this slot.
        const WireField moved = fields[i];
        size_t j = i;
        // The strict comparison keeps equal numbers in arrival order: 3, 1a, 1b becomes 1a, 1b, 3.
        for (; j > 0 && fields[j - 1].field->descriptor->number() > moved.field->descriptor->number(); --j)
            fields[j] = fields[j - 1];
        fields[j] = moved;
    }
    for (size_t i = 0; i < fields.size(); ++i) {
        const WireField& w = fields[i];
        const FieldDescriptor* d = w.field->descriptor;
        if (!d->is_repeated()) {
            // A second value of a singular field replaces or merges into the
            // first, and a oneof keeps its last member: the parse decides.
            if (i > 0 && fields[i - 1].field == w.field)
                return false;
            if (const google::protobuf::OneofDescriptor* oneof = d->containing_oneof()) {
                // Members of a oneof have different numbers and need not be neighbours, so the
                // whole list is searched. A proto3 optional field sits in a oneof of its own and
                // never finds a partner.
                for (size_t j = 0; j < fields.size(); ++j) {
                    if (j != i && fields[j].field->descriptor->containing_oneof() == oneof)
                        return false;
                }
            }
        }
        if (w.field->message) {
            AppendName(*w.field, indent, out);
            out->append(" {\n");
            // The nested bytes are parsed only now, so an error inside them shows up after part of
            // the text is written.
            if (!PrintWireFields(w.data, w.size, *w.field->message, indent + kIndentStep, out))
                return false;
            out->append(static_cast<size_t>(indent), ' ');
            out->append("}\n");
        } else if (d->cpp_type() == FieldDescriptor::CPPTYPE_STRING) {
            // Decided before the name is written, so nothing has to be taken back, unlike for
            // scalars below.
            if (w.field->implicit && w.size == 0)
                continue;
            AppendName(*w.field, indent, out);
            out->append(": ");
            AppendString(w.field->masked, google::protobuf::StringPiece(w.data, w.size), out);
            out->push_back('\n');
        } else if (w.wire == kLengthDelimited) {
            // Each packed element gets a line of its own: the block 0x03 0x8E 0x02 prints two
            // lines, with 3 and 270. An empty block prints none.
            Reader packed(w.data, w.size);
            // Taken from the schema, as the wire type that came describes the block and not its
            // elements.
            const int element_wire = WireTypeOf(d->type());
            while (!packed.AtEnd()) {
                quint64 raw = 0;
                if (!ReadValue(&packed, element_wire, &raw))
                    return false;
                AppendName(*w.field, indent, out);
                out->append(": ");
                // The result can be ignored: a packed field is repeated and so never implicit, and
                // its zeros are written.
                AppendScalar(*w.field, raw, out);
                out->push_back('\n');
            }
        } else {
            const size_t start = out->size();
            AppendName(*w.field, indent, out);
            out->append(": ");
            if (!AppendScalar(*w.field, w.value, out)) {
                // Drops the indent and name of an implicit field at zero, which the sender may
                // have written out explicitly.
                out->resize(start);
                continue;
            }
            out->push_back('\n');
        }
    }
    return true;
}
