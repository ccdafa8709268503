#pragma once

#include "SheetCells.h"

#include <QString>

namespace QXlsx::detail {

// The cells of the current sheet of the .xlsx file at `path`: the package's
// workbook, its current sheet and the shared strings found through the
// package relationships. False, with no cells and the reason in `error`,
// for anything that is not a readable workbook.
bool ReadCurrentSheet(const QString& path, SheetCells& cells, QString& error);

}  // namespace QXlsx::detail
