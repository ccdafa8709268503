/*
 * Opens a zip file through minizip and unpacks single entries into memory. Open keeps the handle
 * only after the entry count has been checked, and Read then locates an entry, judges its header,
 * and unpacks it in chunks. minizip keeps one current entry per handle, so Read, though const,
 * moves shared state: two reads on one archive must not overlap.
 */
#include "ZipArchive.h"

#include "ReadLimits.h"

#include <QFile>

#include <utility>

namespace QXlsx::detail {

namespace {

constexpr int kCaseInsensitive = 2;  // minizip's value for unzLocateFile
constexpr int kStored = 0;
constexpr int kDeflated = 8;  // Z_DEFLATED

// Closes the entry opened for reading on every way out of Read; Close()
// gives minizip's verdict, which is where a CRC mismatch shows.
class OpenEntry {
public:
    explicit OpenEntry(unzFile zip) : zip_(zip) {}
    // Covers the early returns of Read, where the data is already known to be bad and the verdict
    // of the close does not matter.
    ~OpenEntry()
    {
        if (zip_)
            unzCloseCurrentFile(zip_);
    }
    OpenEntry(const OpenEntry&) = delete;
    OpenEntry& operator=(const OpenEntry&) = delete;

    // The handle is set to null first, so the destructor does not close the entry a second time.
    int Close() { return unzCloseCurrentFile(std::exchange(zip_, nullptr)); }

private:
    unzFile zip_;
};

}  // namespace

bool ZipArchive::Open(const QString& path, QString& error)
{
    if (!QFile::exists(path)) {
        error = QStringLiteral("no such file: %1").arg(path);
        return false;
    }
    const QByteArray encoded = QFile::encodeName(path);
    UnzipHandle zip(unzOpen64(encoded.constData()));
    if (!zip) {
        error = QStringLiteral("not a zip archive, or a damaged one: %1").arg(path);
        return false;
    }
    unz_global_info64 info{};
    if (unzGetGlobalInfo64(zip.get(), &info) != UNZ_OK) {
        error = QStringLiteral("damaged zip directory: %1").arg(path);
        return false;
    }
    if (info.number_entry > quint64(kMaxZipEntries)) {
        error =
            QStringLiteral("zip archive lists %1 entries, more than a workbook has").arg(info.number_entry);
        return false;
    }
    // Replaced only on success: when Open fails, an archive opened earlier stays in use.
    zip_ = std::move(zip);
    return true;
}

bool ZipArchive::Read(const QString& name, QByteArray& bytes, QString& error) const
{
    // Emptied first and filled only at the very end, so a false return leaves no partial data.
    bytes.clear();
    if (!zip_) {
        error = QStringLiteral("no archive open");
        return false;
    }
    const QByteArray encodedName = name.toUtf8();
    // Makes the entry minizip's current one; the info, open and read calls below take no name and
    // act on it.
    if (unzLocateFile(zip_.get(), encodedName.constData(), kCaseInsensitive) != UNZ_OK) {
        error = QStringLiteral("missing part %1").arg(name);
        return false;
    }
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip_.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        error = QStringLiteral("damaged zip entry %1").arg(name);
        return false;
    }
    // Bit 0 of the general purpose flags marks an encrypted entry in the zip format.
    if (info.flag & 1u) {
        error = QStringLiteral("part %1 is encrypted").arg(name);
        return false;
    }
    if (info.compression_method != kStored && info.compression_method != kDeflated) {
        error = QStringLiteral("part %1 is packed by an unsupported method %2")
                    .arg(name)
                    .arg(info.compression_method);
        return false;
    }
    // Judges the size the header claims, before anything is reserved. The loop below counts the
    // real bytes as well.
    if (info.uncompressed_size > quint64(kMaxPartBytes)) {
        error = QStringLiteral("part %1 unpacks to %2 bytes, more than %3")
                    .arg(name)
                    .arg(info.uncompressed_size)
                    .arg(kMaxPartBytes);
        return false;
    }
    if (unzOpenCurrentFile(zip_.get()) != UNZ_OK) {
        error = QStringLiteral("damaged zip entry %1").arg(name);
        return false;
    }
    // Created only once the entry is open, as its destructor closes the current entry.
    OpenEntry entry(zip_.get());

    // minizip stops at the size the directory declares, so this loop ends
    // within the bound even when the packed data would expand further.
    QByteArray data;
    // The claimed size has passed the limit above, so it can ask for no more than kMaxPartBytes.
    data.reserve(int(info.uncompressed_size));
    char chunk[64 * 1024];
    for (;;) {
        const int n = unzReadCurrentFile(zip_.get(), chunk, sizeof chunk);
        if (n < 0) {
            error = QStringLiteral("damaged data in part %1").arg(name);
            return false;
        }
        if (n == 0)
            break;
        if (data.size() + qint64(n) > kMaxPartBytes) {
            error = QStringLiteral("part %1 unpacks to more than %2 bytes").arg(name).arg(kMaxPartBytes);
            return false;
        }
        data.append(chunk, n);
    }
    // minizip compares the checksum only when the entry has been read to its end, so this has to
    // follow the complete loop. The size test catches data that ended early without an error.
    const int closed = entry.Close();
    if (closed != UNZ_OK || quint64(data.size()) != info.uncompressed_size) {
        error = closed == UNZ_CRCERROR ? QStringLiteral("checksum mismatch in part %1").arg(name)
                                       : QStringLiteral("damaged data in part %1").arg(name);
        return false;
    }
    bytes = std::move(data);
    return true;
}

}  // namespace QXlsx::detail
