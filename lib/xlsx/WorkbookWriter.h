#pragma once

#include "SheetCells.h"

#include <QString>

namespace QXlsx::detail {

// Writes `cells`, all of them text, as the one worksheet of a new .xlsx
// workbook at `path`, in the default cell format. The file appears whole or
// not at all: an existing file there is replaced only once the new one is
// complete. False with the reason otherwise.
bool WriteWorkbook(const SheetCells& cells, const QString& path, QString& error);

}  // namespace QXlsx::detail
