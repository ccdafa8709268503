/*
 * Hands out bullet rows from a list of taken flags. A height of 100 gives 100 / 48 = 2 rows, and a
 * third Take with both in use frees them and returns row 0 again.
 */
#include "BulletRows.h"

BulletRows::BulletRows(int available_height)
    : rows_in_use_(available_height > 0 ? available_height / kRowHeight : 0, false)
{
}

int BulletRows::Take()
{
    const int free_row = rows_in_use_.indexOf(false);
    if (free_row >= 0) {
        rows_in_use_[free_row] = true;
        return free_row;
    }
    rows_in_use_.fill(false);
    if (!rows_in_use_.isEmpty())
        rows_in_use_[0] = true;
    return 0;
}

void BulletRows::Release(int row)
{
    if (row >= 0 && row < rows_in_use_.size())
        rows_in_use_[row] = false;
}

bool BulletRows::InUse(int row) const
{
    return row >= 0 && row < rows_in_use_.size() && rows_in_use_.at(row);
}
