#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// The function symbols of an ELF file, read from the file itself without
// loading it: its symbol table, or its dynamic one where it was stripped. The
// crash reporter names with them the frames that a crashed process wrote as
// raw addresses (a clean process, but not the crashed one's mapping).
class ElfFunctionSymbols {
public:
    // Nothing when the file cannot be read or is not a 64-bit ELF file of this
    // machine's byte order.
    static ElfFunctionSymbols Read(const QString& path);

    bool IsEmpty() const { return symbols_.isEmpty(); }

    // The (mangled) name of the function that holds the byte at `file_offset`
    // of the file, as the loader maps the file, and how far into it that byte
    // lies; empty when no function holds it.
    QByteArray NameAt(quint64 file_offset, quint64* distance) const;

private:
    struct Segment {
        quint64 file_offset;
        quint64 file_size;
        quint64 address;
    };
    struct Symbol {
        quint64 address;
        quint64 size;
        QByteArray name;
    };

    QVector<Segment> segments_;
    QVector<Symbol> symbols_;  // by address
};
