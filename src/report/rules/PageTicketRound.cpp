/*
 * Collects the upload tickets of a report's pages, one slot per page. Pages count from 1 and slots
 * from 0; the page number travels in the extra string, from which Answer reads it back.
 */
#include "PageTicketRound.h"

QString report_tickets::PageExtra(int page_number)
{
    return QStringLiteral("/PDF/") + QString::number(page_number);
}

PageTicketRound::PageTicketRound(int page_count) : tickets_(page_count > 0 ? page_count : 0) {}

QStringList PageTicketRound::Extras() const
{
    QStringList extras;
    for (int n = 1; n <= tickets_.size(); ++n)
        extras.append(report_tickets::PageExtra(n));
    return extras;
}

int PageTicketRound::PageNumberOf(const QString& extra)
{
    // "/PDF/12" gives 12; a last part that is no number gives 0, which Answer does not accept as a
    // page.
    return extra.split(QLatin1Char('/')).constLast().toInt();
}

bool PageTicketRound::Answer(const QString& extra, bool succeeded, const QiniuUploadParameter& ticket)
{
    ++answers_;
    const int page = PageNumberOf(extra);
    // An answer for a page that was not asked for does not count as a success.
    if (succeeded && page >= 1 && page <= tickets_.size()) {
        ++successes_;
        tickets_[page - 1] = ticket;
    }
    return Complete();
}
