#pragma once

#include <QVector>

// The rows in which bullets fly across a screen, 48 pixels apart. A bullet
// takes the first free row; when none is free every row is freed and the
// bullet takes row 0. A screen too low for one row has none: every bullet
// then flies at the top, in row 0.
class BulletRows {
public:
    static constexpr int kRowHeight = 48;

    explicit BulletRows(int available_height);

    int RowCount() const { return rows_in_use_.size(); }
    // The row for the next bullet, marked as taken (when it exists).
    int Take();
    // Frees a row taken before; rows out of range are ignored.
    void Release(int row);
    bool InUse(int row) const;

    static int RowTop(int row) { return row * kRowHeight; }

private:
    QVector<bool> rows_in_use_;
};
