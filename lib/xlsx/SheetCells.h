#pragma once

#include "Cell.h"

#include <map>
#include <utility>

namespace QXlsx::detail {

// The cells of one worksheet, sparse: a sheet holding only XFD1048576 costs
// one entry. Cells stay at their address until the map is destroyed, so a
// Cell* handed out earlier survives later writes.
class SheetCells {
public:
    using Key = std::pair<int, int>;  // row, column; both from 1

    // Sets the cell's value, creating the cell when needed.
    void Put(int row, int column, const QVariant& value)
    {
        auto [it, inserted] = cells_.try_emplace(Key(row, column), value);
        if (!inserted)
            it->second.value_ = value;
    }

    const Cell* Find(int row, int column) const
    {
        const auto it = cells_.find(Key(row, column));
        return it == cells_.end() ? nullptr : &it->second;
    }

    int Count() const { return int(cells_.size()); }
    void Clear() { cells_.clear(); }

    // In row order, then column order.
    const std::map<Key, Cell>& All() const { return cells_; }

private:
    std::map<Key, Cell> cells_;
};

}  // namespace QXlsx::detail
