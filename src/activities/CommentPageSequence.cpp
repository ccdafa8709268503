/*
 * Chooses the entries of a page bar by picking one pattern from the page count and the current
 * page's distance to either end.
 */
#include "activities/CommentPageSequence.h"

namespace {

constexpr int kPageWindow = 6;
constexpr int kHalfWindow = kPageWindow / 2;
constexpr int kEllipsis = 0;

void AppendRange(QVector<int>* pages, int first, int last)
{
    for (int page = first; page <= last; ++page)
        pages->append(page);
}

}  // namespace

QVector<int> CommentPageSequence(int page_count, int current)
{
    QVector<int> pages;
    const int p = page_count;
    if (p <= 1)
        return pages;
    if (p < kPageWindow) {
        AppendRange(&pages, 1, p);
    } else if (current <= 2 || current >= p - 1) {
        AppendRange(&pages, 1, kHalfWindow);
        pages.append(kEllipsis);
        AppendRange(&pages, p - kHalfWindow + 1, p);
    } else if (current == 3) {
        AppendRange(&pages, 1, kHalfWindow + 1);
        pages.append(kEllipsis);
        AppendRange(&pages, p - kHalfWindow + 2, p);
    } else if (current == p - 2) {
        AppendRange(&pages, 1, kHalfWindow - 1);
        pages.append(kEllipsis);
        AppendRange(&pages, p - kHalfWindow, p);
    } else {
        // Reached only with current from 4 to p - 3, so p is at least 7. Page 5 of 9 gives 1 0 4 5
        // 6 0 9.
        pages << 1 << kEllipsis << current - 1 << current << current + 1 << kEllipsis << p;
    }
    return pages;
}
