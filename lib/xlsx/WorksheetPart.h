#pragma once

#include "SheetCells.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace QXlsx::detail {

// Reads the cells of a worksheet part, taking the text of shared-string cells
// from `sharedStrings`. Refuses references outside the sheet's grid, shared
// string indexes outside the table, values that do not fit their cell type
// and more than kMaxCells cells.
bool ReadWorksheet(const QByteArray& bytes, const QString& partName, const QStringList& sharedStrings,
                   SheetCells& cells, QString& error);

}  // namespace QXlsx::detail
