// The two jobs of a report document's run, on the thread pool.
#include "ReportDocumentChainRun.h"
#include "ReportPageImage.h"
#include "common/DocumentSettings.h"
#include "common/FileChecksum.h"
#include "common/Logging.h"
#include "upload/QiniuUploadHelper.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A PDF already at the path counts as finished without being opened. That holds because each page
// is written under another name first: "3.pdf" is printed as "3.pdf.part", so an interrupted write
// leaves no half file under the final name.
bool EnsurePagePdf(const QImage& image, const QString& path)
{
    if (QFileInfo::exists(path))
        return true;
    // Printed beside it, then moved in place whole.
    const QString part = path + QStringLiteral(".part");
    if (!PdfEntity::WritePixmapToPdf(image, part)) {
        QFile::remove(part);
        return false;
    }
    // QFile::rename refuses to overwrite, so a file that has appeared at the path since the check
    // above must go first.
    QFile::remove(path);
    return QFile::rename(part, path);
}

// The files a run adds to its page folder, and the folder when the run made
// it: taken away again when the document is refused, so that a refused
// document leaves nothing behind. Pages that were there before stay.
class PageFolderAdditions {
public:
    // had_folder_ has to be read before mkpath creates the folder; afterwards a folder made by
    // this run could not be told from an older one.
    explicit PageFolderAdditions(const QString& folder)
        : folder_(folder), had_folder_(QFileInfo::exists(folder))
    {
        QDir().mkpath(folder_);
    }
    // A file the run may write: its own unless it is there already.
    void Expect(const QString& path)
    {
        // Must run before the file is written, since existence at this moment decides whose it is.
        // If 1.png is there and 1.pdf is not, only 1.pdf is listed for removal.
        if (!QFileInfo::exists(path))
            expected_.append(path);
    }
    void Discard() const
    {
        for (const QString& path : expected_)
            QFile::remove(path);
        // rmdir removes only an empty folder, so a file outside the list keeps the folder in
        // place.
        if (!had_folder_)
            QDir().rmdir(folder_);
    }

private:
    QString folder_;
    bool had_folder_;
    QStringList expected_;
};

ConversionFailure ConversionFailureOf(PdfEntity::Failure failure)
{
    // The conversion returns on kCancelled before it asks for this mapping, so a cancelled run is
    // not reported as unreadable.
    switch (failure) {
        case PdfEntity::Failure::kTooLarge:
        case PdfEntity::Failure::kTooSlow:
            return ConversionFailure::kTooComplex;
        case PdfEntity::Failure::kNone:
        case PdfEntity::Failure::kUnreadable:
        case PdfEntity::Failure::kCancelled:
            break;
    }
    return ConversionFailure::kUnreadable;
}

// The first page as the JPEG of the activity card: transparent areas white.
QImage OpaqueOnWhite(QImage image)
{
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // JPEG has no alpha channel, so the colour stored under a transparent pixel would
            // show. Only alpha 0 is repainted; a pixel with alpha 128 keeps its value.
            if (qAlpha(line[x]) == 0)
                line[x] = qRgba(255, 255, 255, 255);
        }
    }
    return image;
}

}  // namespace

std::shared_ptr<ReportChainRelay> ReportChainRelay::Create()
{
    // The last holder may be a job on a pool thread. deleteLater leaves the deletion to the thread
    // the relay lives in, where a plain delete would run on the caller's.
    return std::shared_ptr<ReportChainRelay>(new ReportChainRelay,
                                             [](ReportChainRelay* relay) { relay->deleteLater(); });
}

// Hashes the file, opens it, then makes a PNG and a PDF for each page. A failure ends with
// ConversionFinished and an empty page_pdf_paths; a run found cancelled returns without that
// signal, because the chain has forgotten it.
void ConvertReportDocument(const std::shared_ptr<ReportChainRun>& run)
{
    run->page_pdf_paths.clear();
    QFile file(run->file_path);
    if (!file.open(QIODevice::ReadOnly)) {
        emit run->relay->ConversionFinished();
        return;
    }
    run->file_size = file.size();
    run->checksum = Md5HexOfDevice(file);
    file.close();
    if (run->checksum.isEmpty()) {
        qCWarning(lcReport) << "the report document cannot be read to its end";
        emit run->relay->ConversionFinished();
        return;
    }

    auto pdf = std::make_unique<PdfEntity>(run->file_path);
    if (!pdf->Open(&run->cancelled)) {
        if (pdf->failure() == PdfEntity::Failure::kCancelled)
            return;
        run->failure = ConversionFailureOf(pdf->failure());
        emit run->relay->ConversionFinished();
        return;
    }
    const int page_count_bound = DocumentSettings::PageCountBound();
    if (pdf->page_count > page_count_bound) {
        qCWarning(lcReport) << "the report document has" << pdf->page_count << "pages, more than the"
                            << page_count_bound << "a report may have";
        run->failure = ConversionFailure::kTooManyPages;
        run->page_count_bound = page_count_bound;
        emit run->relay->ConversionFinished();
        return;
    }
    run->page_count = pdf->page_count;
    // Bounded, the page count leaves room in an int for four steps a page.
    emit run->relay->ProgressMaximum(pdf->page_count * 4);

    // The folder follows from the checksum alone, so the same content finds its earlier pages
    // again, even under another file name.
    run->folder = ReportDocumentChain::PageFolderOf(run->checksum);
    PageFolderAdditions additions(run->folder);
    QStringList page_pdf_paths;
    for (int i = 0; i < pdf->page_count; ++i) {
        if (run->cancelled)
            return;
        const QString number = QString::number(i + 1);
        const QString png = run->folder + QLatin1Char('/') + number + QStringLiteral(".png");
        const QString page_pdf = run->folder + QLatin1Char('/') + number + QStringLiteral(".pdf");
        additions.Expect(png);
        additions.Expect(page_pdf);
        const QImage image = report_page::PageImage(*pdf, i, png, &run->cancelled);
        // Stopped within the page: the pages made so far are whole, for the next run.
        if (image.isNull() && pdf->failure() == PdfEntity::Failure::kCancelled)
            return;
        if (image.isNull() || !EnsurePagePdf(image, page_pdf)) {
            // A page that cannot be made fails the whole document.
            qCWarning(lcReport) << "page" << i + 1 << "of the report document cannot be made";
            additions.Discard();
            run->failure =
                image.isNull() ? ConversionFailureOf(pdf->failure()) : ConversionFailure::kUnreadable;
            emit run->relay->ConversionFinished();
            return;
        }
        page_pdf_paths.append(page_pdf);
        if (i == 0)
            run->first_page_image = OpaqueOnWhite(image);
        emit run->relay->Progress(i + 1);
    }
    // Handed over only after the last page, so a run that stops midway shows an empty list and not
    // a partial one.
    run->page_pdf_paths = page_pdf_paths;
    run->pdf = std::move(pdf);
    emit run->relay->ConversionFinished();
}

void UploadReportPages(const std::shared_ptr<ReportChainRun>& run)
{
    run->upload_attempts = 0;
    run->upload_successes = 0;
    if (run->cancelled)
        return;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    run->first_page_image.save(&buffer, "jpg");
    const int first_page = QiniuUploadHelper::UploadData(jpeg, run->first_page_ticket);
    if (!QiniuUploadHelper::IsStored(first_page) || run->page_pdf_paths.isEmpty()) {
        qCWarning(lcReport) << "the first page image was not stored:" << first_page;
        emit run->relay->UploadsFinished();
        return;
    }
    const QVector<QiniuUploadParameter>& tickets = run->page_tickets.Tickets();
    for (int i = 0; i < run->page_pdf_paths.size(); ++i) {
        if (run->cancelled)
            return;
        QFile page(run->page_pdf_paths.at(i));
        const QByteArray bytes = page.open(QIODevice::ReadOnly) ? page.readAll() : QByteArray();
        // Page i goes with ticket i. An unreadable or empty page, or one without a ticket, gets -1
        // without an upload and still counts as an attempt.
        const int code =
            bytes.isEmpty() || i >= tickets.size() ? -1 : QiniuUploadHelper::UploadData(bytes, tickets.at(i));
        ++run->upload_attempts;
        if (QiniuUploadHelper::IsStored(code)) {
            ++run->upload_successes;
            // Making a page is one step and storing it three. For 10 pages the maximum is 40:
            // conversion ends at 10, four stored pages give 10 + 12 = 22, and all ten give 40.
            emit run->relay->Progress(run->page_count + 3 * run->upload_successes);
        } else {
            qCWarning(lcReport) << "page" << i + 1 << "was not stored:" << code;
        }
    }
    // Sent after failed pages too; upload_successes against upload_attempts shows whether the set
    // is complete.
    emit run->relay->UploadsFinished();
}
