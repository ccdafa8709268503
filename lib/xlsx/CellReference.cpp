/*
 * Parses the text once and copies row and column only on success, so both otherwise stay 0.
 */
#include "CellReference.h"

#include "SheetLimits.h"

namespace QXlsx {

CellReference::CellReference(const QString& reference)
{
    int row = 0;
    int column = 0;
    if (detail::ParseCellReference(QStringView(reference), row, column)) {
        row_ = row;
        column_ = column;
    }
}

}  // namespace QXlsx
