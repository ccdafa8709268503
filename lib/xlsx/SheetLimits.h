#pragma once

#include <QStringView>

namespace QXlsx::detail {

// The grid of a worksheet, as spreadsheet programs define it.
constexpr int kMaxRow = 1048576;
constexpr int kMaxColumn = 16384;  // XFD

// Reads an A1-style reference ("XFD1048576") into a 1-based row and column;
// false for anything outside the grid or not written in that plain form.
bool ParseCellReference(QStringView text, int& row, int& column);

}  // namespace QXlsx::detail
