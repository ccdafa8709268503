#pragma once

#include <QByteArray>
#include <QString>

#include <unzip.h>

#include <memory>
#include <type_traits>

namespace QXlsx::detail {

struct UnzipCloser {
    void operator()(unzFile zip) const { unzClose(zip); }
};
using UnzipHandle = std::unique_ptr<std::remove_pointer_t<unzFile>, UnzipCloser>;

// Reads whole entries of a zip archive, each bounded by kMaxPartBytes
// whatever its headers claim, and checked against its CRC.
class ZipArchive {
public:
    // False with the reason when the file is missing, is no zip archive or
    // lists more than kMaxZipEntries entries.
    bool Open(const QString& path, QString& error);

    // The entry's bytes; false with the reason when it is missing, too large,
    // encrypted, packed by a method other than store or deflate, or damaged.
    // Entry names compare without regard to case, as package part names do.
    bool Read(const QString& name, QByteArray& bytes, QString& error) const;

private:
    UnzipHandle zip_;
};

}  // namespace QXlsx::detail
