#pragma once

#include "model/QiniuUploadParameter.h"

#include <QString>
#include <QStringList>
#include <QVector>

// Upload tickets of a report document's storage, all of the type "survey/0"
// for the document's checksum: "" names the document, "/JPG/1" its first page
// as a JPEG, "/PDF/<n>" its page n as a one-page PDF.
namespace report_tickets {
inline const QString kType = QStringLiteral("survey/0");
inline const QString kDocumentExtra;
inline const QString kFirstPageImageExtra = QStringLiteral("/JPG/1");
QString PageExtra(int page_number);
}  // namespace report_tickets

// One round of page tickets: every page's ticket is asked for at once and the
// answers come in any order. Each answer names its page by the "extra" it
// was asked with; the round is over when every request has been answered.
class PageTicketRound {
public:
    explicit PageTicketRound(int page_count = 0);

    // The extras to ask for, pages 1 to n in order.
    QStringList Extras() const;
    // The page an extra names: the number after its last "/"; 0 when none.
    static int PageNumberOf(const QString& extra);

    // Records one answer; one that names no page of the round is counted
    // but not stored. True once every request has been answered.
    bool Answer(const QString& extra, bool succeeded, const QiniuUploadParameter& ticket);

    bool Complete() const { return answers_ >= tickets_.size(); }
    bool AllSucceeded() const { return Complete() && successes_ == tickets_.size(); }
    const QVector<QiniuUploadParameter>& Tickets() const { return tickets_; }

private:
    QVector<QiniuUploadParameter> tickets_;
    int answers_ = 0;
    int successes_ = 0;
};
