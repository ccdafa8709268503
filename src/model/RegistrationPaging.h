#pragma once

#include <QVector>

// Paging of an event's registration list: eight rows a page, pages counted
// from 1, and the numbered strip between "上一页" and "下一页". The comment
// panel of an activity pages by another rule (ten a page, another strip).

constexpr int kRegistrationsPerPage = 8;

// The number of pages for that many rows; never below 1.
int RegistrationPageCount(int rows);

// The page to show for a requested number: 1 below the first page, the last
// page beyond it.
int ClampRegistrationPage(int page, int page_count);

// The strip of page buttons, 0 standing for an ellipsis:
//   up to 6 pages: every page;
//   current page 1 to 3: 1 2 3 4 ... n;
//   current page n-2 to n: 1 ... n-3 n-2 n-1 n;
//   otherwise: 1 ... c-1 c c+1 ... n.
// With 7 pages and page 4 shown: 1 0 3 4 5 0 7.
QVector<int> RegistrationPageStrip(int page_count, int current_page);

// Of the rows that take part (every row, or the matches of a search, in list
// order), those that the page shows.
QVector<int> RegistrationPageRows(const QVector<int>& rows, int page);
