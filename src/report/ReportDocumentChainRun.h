#pragma once

#include "ReportDocumentChain.h"
#include "model/QiniuUploadParameter.h"
#include "rules/PageTicketRound.h"

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <memory>

// The way back from a run's jobs on the thread pool to the chain on the GUI
// thread; released there, later, when the last holder lets go.
class ReportChainRelay : public QObject {
    Q_OBJECT
public:
    static std::shared_ptr<ReportChainRelay> Create();
signals:
    void ProgressMaximum(int maximum);
    void Progress(int value);
    void ConversionFinished();
    void UploadsFinished();
};

// Why a run's conversion made no page list.
enum class ConversionFailure {
    kUnreadable,    // not a document, or a page that cannot be made
    kTooManyPages,  // more pages than a report document may have
    kTooComplex,    // a page past the memory or time a document may take
};

// One run of the chain: everything its jobs write. The jobs and the chain
// share it; a cancelled run is only forgotten by the chain.
struct ReportChainRun {
    std::atomic_bool cancelled{false};
    std::shared_ptr<ReportChainRelay> relay;
    QString file_path;
    // Written by the conversion job, read on the GUI thread after it finished.
    QString checksum;
    qint64 file_size = 0;
    std::unique_ptr<PdfEntity> pdf;
    int page_count = 0;
    QString folder;
    QStringList page_pdf_paths;
    QImage first_page_image;
    // Why page_pdf_paths stayed empty; the bound that a kTooManyPages passed.
    ConversionFailure failure = ConversionFailure::kUnreadable;
    int page_count_bound = 0;
    QFuture<void> conversion;
    // The GUI thread's, between the two jobs.
    QiniuUploadParameter document_ticket;
    QiniuUploadParameter first_page_ticket;
    PageTicketRound page_tickets;
    // Written by the upload job, read after it finished.
    QFuture<void> uploads;
    int upload_attempts = 0;
    int upload_successes = 0;
    bool ready = false;
};

// The jobs of a run, on the thread pool.
void ConvertReportDocument(const std::shared_ptr<ReportChainRun>& run);
void UploadReportPages(const std::shared_ptr<ReportChainRun>& run);
