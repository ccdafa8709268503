#pragma once

#include "Cell.h"
#include "CellReference.h"
#include "Format.h"
#include "SheetCells.h"

#include <QObject>
#include <QString>
#include <QVariant>

namespace QXlsx {

// An .xlsx workbook seen as the cells of its current worksheet: either read
// from a file, or new and written cell by cell, then saved. A document read
// from a file is not saved back, since it would lose the file's other sheets
// and formats.
class Document : public QObject {
    Q_OBJECT

public:
    // A new, empty workbook.
    explicit Document(QObject* parent = nullptr);

    // Reads the current worksheet of the .xlsx file `name`. A file that is
    // missing, damaged or no workbook gives a document without cells, and
    // errorString() says why.
    explicit Document(const QString& name, QObject* parent = nullptr);

    ~Document() override;

    // The cell at a 1-based row and column of the current worksheet, or null
    // when it has none. The cell lives as long as the document.
    Cell* cellAt(int row, int column) const;

    // Sets one cell of a new document to a text value. False, changing
    // nothing, for an invalid reference, a value that is not text or longer
    // than a cell holds (32767), or a document read from a file.
    bool write(const CellReference& cell, const QVariant& value, const Format& format = Format());

    // Writes the workbook to the file `name`, replacing it only once the new
    // file is complete. False when it cannot, with errorString() saying why.
    bool saveAs(const QString& name);

    // Why the last read, write or save failed; empty when it did not.
    QString errorString() const { return error_; }

private:
    detail::SheetCells cells_;
    bool readFromFile_ = false;
    QString error_;
};

}  // namespace QXlsx
