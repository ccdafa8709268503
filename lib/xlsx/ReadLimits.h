#pragma once

#include <QtGlobal>

namespace QXlsx::detail {

// Bounds on what a workbook from outside may make the reader unpack or hold.
// A member list of tens of thousands of people stays far below each of them;
// a hostile file hits one of them before memory grows past a few hundred MiB.
constexpr qint64 kMaxPartBytes = 32 * 1024 * 1024;  // one XML part, unpacked
constexpr qint64 kMaxZipEntries = 4096;
constexpr int kMaxCells = 1 << 20;
constexpr int kMaxSharedStrings = 1 << 20;
constexpr int kMaxXmlDepth = 64;  // a worksheet's deepest text sits at depth 7

}  // namespace QXlsx::detail
