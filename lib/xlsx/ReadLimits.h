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
// The XML parser compares each attribute of a start tag with every earlier
// one, and looks each prefix up through every namespace declaration in
// scope: work that grows with the product of these counts, minutes for a
// 2 MB part of attributes. Written parts carry up to some 25 attributes on
// an element and about ten declarations in scope.
constexpr int kMaxAttributes = 64;         // of one start tag, namespace declarations included
constexpr int kMaxNamespacesInScope = 64;  // on an element and its ancestors

}  // namespace QXlsx::detail
