/*
 * Maps an ELF file into memory, collects its loadable segments and named functions, and answers
 * which function covers a given file offset. Read copies what it needs through FileBytes, which
 * checks each access against the file's size, so the result does not depend on the mapping once
 * Read returns. NameAt then works in two steps: the segments turn the file offset into an address,
 * and the symbols, sorted by address, are searched for it.
 */
#include "ElfFunctionSymbols.h"

#include <QFile>

#include <elf.h>

#include <algorithm>
#include <cstring>

namespace {

// The file's bytes, read whole structures at a time within its bounds.
class FileBytes {
public:
    FileBytes(const uchar* data, quint64 size) : data_(data), size_(size) {}

    template <typename T>
    bool Read(quint64 offset, T* value) const
    {
        // Compared by subtraction, because `offset + sizeof(T)` could wrap round for a huge
        // offset.
        if (offset > size_ || size_ - offset < sizeof(T))
            return false;
        std::memcpy(value, data_ + offset, sizeof(T));
        return true;
    }

    // The text that begins at `offset` inside [begin, begin + size).
    QByteArray Text(quint64 begin, quint64 size, quint64 offset) const
    {
        if (begin > size_ || size > size_ - begin || offset >= size)
            return QByteArray();
        const char* text = reinterpret_cast<const char*>(data_ + begin + offset);
        // A name must end inside its table; one without a NUL there gives an empty result.
        const void* end = std::memchr(text, '\0', size - offset);
        return end ? QByteArray(text, int(static_cast<const char*>(end) - text)) : QByteArray();
    }

private:
    const uchar* data_;
    quint64 size_;
};

// Undefined symbols are imports whose code lies in another file, so they have no address to look
// up here.
bool IsFunction(const Elf64_Sym& symbol)
{
    const int type = ELF64_ST_TYPE(symbol.st_info);
    return (type == STT_FUNC || type == STT_GNU_IFUNC) && symbol.st_shndx != SHN_UNDEF &&
           symbol.st_value != 0;
}

}  // namespace

// An early return hands back what was gathered so far. Symbols are added last, so a header or
// table that cannot be read leaves IsEmpty() true.
ElfFunctionSymbols ElfFunctionSymbols::Read(const QString& path)
{
    ElfFunctionSymbols result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return result;
    const uchar* data = file.map(0, file.size());
    if (!data)
        return result;
    const FileBytes bytes(data, quint64(file.size()));

    Elf64_Ehdr header{};
    if (!bytes.Read(0, &header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_ident[EI_DATA] != (Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? ELFDATA2LSB : ELFDATA2MSB) ||
        header.e_phentsize < sizeof(Elf64_Phdr) || header.e_shentsize < sizeof(Elf64_Shdr))
        return result;

    for (quint64 i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        // The step is the file's own entry size, which may be larger than the structure read from
        // it.
        if (!bytes.Read(header.e_phoff + i * header.e_phentsize, &segment))
            return result;
        if (segment.p_type == PT_LOAD)
            result.segments_.append({segment.p_offset, segment.p_filesz, segment.p_vaddr});
    }

    QVector<Elf64_Shdr> sections(header.e_shnum);
    for (quint64 i = 0; i < header.e_shnum; ++i) {
        if (!bytes.Read(header.e_shoff + i * header.e_shentsize, &sections[int(i)]))
            return result;
    }
    // The full table where there is one; the dynamic table holds the
    // exported functions alone.
    for (const quint32 kind : {quint32(SHT_SYMTAB), quint32(SHT_DYNSYM)}) {
        for (const Elf64_Shdr& table : sections) {
            // The entry size is also the step of the loop below; a zero would keep that loop from
            // advancing.
            if (table.sh_type != kind || table.sh_entsize < sizeof(Elf64_Sym) ||
                table.sh_link >= quint32(sections.size()))
                continue;
            const Elf64_Shdr& names = sections.at(int(table.sh_link));
            for (quint64 at = 0; at + table.sh_entsize <= table.sh_size; at += table.sh_entsize) {
                Elf64_Sym symbol{};
                if (!bytes.Read(table.sh_offset + at, &symbol))
                    break;
                if (!IsFunction(symbol))
                    continue;
                const QByteArray name = bytes.Text(names.sh_offset, names.sh_size, symbol.st_name);
                if (!name.isEmpty())
                    result.symbols_.append({symbol.st_value, symbol.st_size, name});
            }
        }
        if (!result.symbols_.isEmpty())
            break;
    }
    // NameAt's binary search relies on this order.
    std::sort(result.symbols_.begin(), result.symbols_.end(),
              [](const Symbol& a, const Symbol& b) { return a.address < b.address; });
    return result;
}

QByteArray ElfFunctionSymbols::NameAt(quint64 file_offset, quint64* distance) const
{
    const auto segment = std::find_if(segments_.cbegin(), segments_.cend(), [file_offset](const Segment& s) {
        return file_offset >= s.file_offset && file_offset - s.file_offset < s.file_size;
    });
    if (segment == segments_.cend())
        return QByteArray();
    // With a segment at file offset 0x1000 and address 0x2000, offset 0x1234 becomes address
    // 0x2234; a function at 0x2200 of size 0x80 then holds it at distance 0x34.
    const quint64 address = file_offset - segment->file_offset + segment->address;
    auto after = std::upper_bound(symbols_.cbegin(), symbols_.cend(), address,
                                  [](quint64 value, const Symbol& s) { return value < s.address; });
    // Of the functions that begin at or before it, the nearest one that
    // holds it (an alias without a size does not).
    while (after != symbols_.cbegin()) {
        --after;
        if (address - after->address < after->size) {
            *distance = address - after->address;
            return after->name;
        }
        // A sized function that ends at or before the address stops the search; a symbol without a
        // size lets it go on to the one before.
        if (after->address + after->size <= address && after->size != 0)
            break;
    }
    return QByteArray();
}
