/*
 * Does the arithmetic for a list split into fixed-size pages: page count, clamping, button strip
 * and the rows to show.
 */
#include "RegistrationPaging.h"

#include <QtGlobal>

int RegistrationPageCount(int rows)
{
    // Rounds up: 8 rows give 7 / 8 + 1 = 1 page, 9 rows give 8 / 8 + 1 = 2.
    return qMax(0, rows - 1) / kRegistrationsPerPage + 1;
}

int ClampRegistrationPage(int page, int page_count)
{
    if (page <= 0)
        return 1;
    return qMin(page, qMax(1, page_count));
}

QVector<int> RegistrationPageStrip(int page_count, int current_page)
{
    const int n = page_count;
    const int c = current_page;
    if (n <= 6) {
        QVector<int> all;
        for (int page = 1; page <= n; ++page)
            all.append(page);
        return all;
    }
    if (c <= 3)
        return {1, 2, 3, 4, 0, n};
    if (c >= n - 2)
        return {1, 0, n - 3, n - 2, n - 1, n};
    return {1, 0, c - 1, c, c + 1, 0, n};
}

QVector<int> RegistrationPageRows(const QVector<int>& rows, int page)
{
    const int first = (page - 1) * kRegistrationsPerPage;
    if (page < 1 || first >= rows.size())
        return {};
    // mid() stops at the end of the list, so the last page may be shorter.
    return rows.mid(first, kRegistrationsPerPage);
}
