/*
 * Turns a set of text cells into an .xlsx file in two stages. libxlsxwriter first builds the
 * workbook in a temporary folder, then the finished bytes are read back and handed to QSaveFile,
 * which puts them at the destination. Every step that fails sets the reason in `error` and
 * returns, so the destination is touched only after the workbook has been closed and read back
 * whole.
 */
#include "WorkbookWriter.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <memory>

namespace QXlsx::detail {

namespace {

// Discards a workbook that was never closed; a workbook that is written
// leaves the handle through workbook_close, which frees it.
struct WorkbookDiscarder {
    void operator()(lxw_workbook* workbook) const { lxw_workbook_free(workbook); }
};
using WorkbookHandle = std::unique_ptr<lxw_workbook, WorkbookDiscarder>;

// libxlsxwriter writes to a file it names itself: into a private folder, so
// that a failure leaves nothing behind at the destination.
bool WriteToFile(const SheetCells& cells, const QString& file, const QString& scratchFolder, QString& error)
{
    const QByteArray fileName = QFile::encodeName(file);
    // Not const, because the options field is a plain char pointer. The library's own temporary
    // files land in the scratch folder too and go away with it.
    QByteArray tmpdir = QFile::encodeName(scratchFolder);
    lxw_workbook_options options{};
    options.tmpdir = tmpdir.data();
    WorkbookHandle workbook(workbook_new_opt(fileName.constData(), &options));
    lxw_worksheet* sheet = workbook ? workbook_add_worksheet(workbook.get(), nullptr) : nullptr;
    if (!sheet) {
        error = QStringLiteral("cannot create a workbook");
        return false;
    }
    for (const auto& [key, cell] : cells.All()) {
        const QVariant value = cell.value();
        // An empty QVariant has no string type either, so it is refused like a number would be.
        // The cells written so far are dropped with the workbook.
        if (value.userType() != QMetaType::QString) {
            error = QStringLiteral("only text cells can be written");
            return false;
        }
        const QByteArray text = value.toString().toUtf8();
        // Keys are (row, column) counted from 1 and the library counts from 0: key (1, 1) becomes
        // 0, 0, which is A1.
        const lxw_error written = worksheet_write_string(
            sheet, lxw_row_t(key.first - 1), lxw_col_t(key.second - 1), text.constData(), nullptr);
        if (written != LXW_NO_ERROR) {
            error = QString::fromUtf8(lxw_strerror(written));
            return false;
        }
    }
    // The library assembles the file only here, so disk errors show up at this point. It frees the
    // workbook even when it fails, hence release() before the call.
    const lxw_error closed = workbook_close(workbook.release());
    if (closed != LXW_NO_ERROR) {
        error = QString::fromUtf8(lxw_strerror(closed));
        return false;
    }
    return true;
}

}  // namespace

bool WriteWorkbook(const SheetCells& cells, const QString& path, QString& error)
{
    // Removed with its contents on every return below. `source` is declared later and so is closed
    // before the folder goes.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        error = QStringLiteral("no temporary folder: %1").arg(scratch.errorString());
        return false;
    }
    const QString built = scratch.filePath(QStringLiteral("workbook.xlsx"));
    if (!WriteToFile(cells, built, scratch.path(), error))
        return false;

    QFile source(built);
    if (!source.open(QIODevice::ReadOnly)) {
        error = source.errorString();
        return false;
    }
    // readAll() has no error result of its own; a short read shows only in the size.
    const QByteArray bytes = source.readAll();
    if (bytes.size() != source.size()) {
        error = QStringLiteral("cannot read back the workbook: %1").arg(source.errorString());
        return false;
    }
    // Without a successful commit() the destructor discards what was written and leaves a file
    // already at `path` as it was.
    QSaveFile destination(path);
    if (!destination.open(QIODevice::WriteOnly) || destination.write(bytes) != bytes.size() ||
        !destination.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(path, destination.errorString());
        return false;
    }
    return true;
}

}  // namespace QXlsx::detail
