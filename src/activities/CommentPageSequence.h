#pragma once

#include <QVector>

// The page buttons of a comment panel with `page_count` pages on page
// `current`: page numbers in display order, 0 where an ellipsis stands. Empty
// for one page or none. Up to five pages every page shows; beyond that the
// first and last pages frame the current one:
//   current 1, 2, P-1 or P:  1 2 3 … P-2 P-1 P
//   current 3:               1 2 3 4 … P-1 P
//   current P-2:             1 2 … P-3 P-2 P-1 P
//   any other:               1 … c-1 c c+1 … P
QVector<int> CommentPageSequence(int page_count, int current);
