/*
 * Keeps the cells of one worksheet and guards how they may change. The constructor that takes a
 * file name fills cells_ through the workbook reader and sets readFromFile_, which makes write()
 * and saveAs() refuse from then on. A new document collects text cells through write() and hands
 * them to the workbook writer in saveAs(). Failures leave their reason in error_, and a successful
 * write or save clears it.
 */
#include "Document.h"

#include "WorkbookReader.h"
#include "WorkbookWriter.h"

namespace QXlsx {

namespace {

constexpr int kMaxTextLength = 32767;  // what a cell of a spreadsheet holds

}  // namespace

Document::Document(QObject* parent) : QObject(parent) {}

// The flag is set even when reading fails, so such a document cannot be written either.
Document::Document(const QString& name, QObject* parent) : QObject(parent), readFromFile_(true)
{
    QString error;
    if (!detail::ReadCurrentSheet(name, cells_, error))
        error_ = QStringLiteral("cannot read %1: %2").arg(name, error);
}

Document::~Document() = default;

Cell* Document::cellAt(int row, int column) const
{
    // A Cell offers no way to change it, so handing it out non-const is safe.
    return const_cast<Cell*>(cells_.Find(row, column));
}

bool Document::write(const CellReference& cell, const QVariant& value, const Format& format)
{
    Q_UNUSED(format)  // the default format is the only one
    if (readFromFile_) {
        error_ = QStringLiteral("a document read from a file is not written");
        return false;
    }
    if (!cell.isValid()) {
        error_ = QStringLiteral("invalid cell reference");
        return false;
    }
    if (value.userType() != QMetaType::QString) {
        error_ = QStringLiteral("only text values are written");
        return false;
    }
    // size() counts UTF-16 units, so a character outside the basic plane, such as an emoji, counts
    // as 2.
    if (value.toString().size() > kMaxTextLength) {
        error_ = QStringLiteral("text longer than %1 characters").arg(kMaxTextLength);
        return false;
    }
    cells_.Put(cell.row(), cell.column(), value);
    error_.clear();
    return true;
}

bool Document::saveAs(const QString& name)
{
    if (readFromFile_) {
        error_ = QStringLiteral("a document read from a file is not saved");
        return false;
    }
    QString error;
    if (!detail::WriteWorkbook(cells_, name, error)) {
        error_ = QStringLiteral("cannot save %1: %2").arg(name, error);
        return false;
    }
    error_.clear();
    return true;
}

}  // namespace QXlsx
