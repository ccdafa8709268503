#pragma once

#include <QString>

namespace QXlsx {

// A cell's place in a worksheet written as in A1 notation ("B3": column B,
// row 3). Only plain upper-case references inside the sheet's limits (A1 to
// XFD1048576) are valid; anything else ("A0", "b3", "$B$3", "A01") is not.
class CellReference {
public:
    CellReference() = default;
    CellReference(const QString& reference);  // implicit, as callers pass texts

    bool isValid() const { return row_ > 0; }
    int row() const { return row_; }        // from 1; 0 when not valid
    int column() const { return column_; }  // from 1; 0 when not valid

private:
    int row_ = 0;
    int column_ = 0;
};

}  // namespace QXlsx
