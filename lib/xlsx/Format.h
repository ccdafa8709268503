#pragma once

namespace QXlsx {

// The format a cell is written with. The member template writes every cell
// in the workbook's default format, so a format carries no properties yet
// and writing with it adds no style to the workbook.
class Format {};

}  // namespace QXlsx
