#pragma once

#include <QVariant>

namespace QXlsx {

namespace detail {
class SheetCells;
}

// One cell of a worksheet. Its value is a QString (text, also error codes
// such as "#N/A"), a bool, a qlonglong (a whole number, so that a phone
// number kept as a number reads back as its digits) or a double; a cell that
// is present but holds nothing (an empty styled cell, a formula without a
// result) has a null QVariant. Cells belong to their document; only the
// document changes them.
class Cell {
public:
    explicit Cell(const QVariant& value) : value_(value) {}

    QVariant value() const { return value_; }

    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;

private:
    friend class detail::SheetCells;

    QVariant value_;
};

}  // namespace QXlsx
