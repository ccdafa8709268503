#pragma once

#include "media/PdfEntity.h"
#include "model/VLMediaRecords.h"
#include "model/VLReport.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

struct ReportChainRun;

// The road of a report document from a local PDF to a posted report, shared
// by the forms that set a report up (live now, or pre-posted for later):
//
//   1. on the thread pool: checksum the file, open it, render every page into
//      the page folder (the temporary folder's "vledu/<md5>/<n>.png", fitted
//      to 1920 by 1080) and print it into a one-page PDF ("<n>.pdf"); pages
//      already there are reused;
//   2. ask the API server for the tickets of the document (""), its first
//      page as a JPEG ("/JPG/1") and every page ("/PDF/<n>", all at once);
//   3. on the thread pool: upload the first page as a JPEG and every page PDF;
//   4. post the report activity with the status the form gives.
//
// Each file chosen starts a run of its own: a cancelled run stops at its next
// check (within a page too), and what it still does goes to its own state,
// never to the run that follows; its document goes once its jobs have
// stopped, whatever answers are still under way. Files are written whole or
// not at all, so a cancelled or crashed run leaves no half-written page for
// the next run to reuse. A document with more pages than DocumentSettings allows, or a page
// past the memory or time a document may take, is refused before any ticket
// is asked for, and takes away what its run wrote in the page folder.
class ReportDocumentChain : public QObject {
    Q_OBJECT

public:
    explicit ReportDocumentChain(QObject* parent = nullptr);
    ~ReportDocumentChain() override;

    // Starts a run for the file; a running one is cancelled first.
    void Start(const QString& file_path);
    // Stops the current run; it emits nothing more.
    void Cancel();
    bool IsRunning() const;

    // What the finished run made; valid after DocumentReady.
    QString ImageFolder() const;
    int PageCount() const;
    // The document as the post names it: name, size, checksum and ticket.
    VLFile DocumentFile() const;
    // The opened document: the run's until it is taken, then the taker's.
    std::unique_ptr<PdfEntity> TakePdfEntity();

    // Posts the report with its document and page count and the given status
    // (1 live now, 0 pre-posted); Posted carries it completed from the reply.
    // The post belongs to the run: once the run is cancelled its answer is
    // dropped, and a live report it made is switched off again.
    void Post(VLReport report, int status);
    // While held, a post's answer waits (the form asks whether to cancel);
    // releasing lets it through unless its run was cancelled meanwhile.
    void HoldPostAnswer();
    void ReleasePostAnswer();

    // The page folder of a document: the temporary folder, "vledu", the checksum.
    static QString PageFolderOf(const QString& checksum);

signals:
    void ProgressMaximum(int maximum);
    void Progress(int value);
    // The pages are converted and uploaded: the report may be posted.
    void DocumentReady();
    // A step failed; the text is the toast to show.
    void Failed(QString text);
    void Posted(VLReport report);
    void PostFailed();

private:
    using Run = ReportChainRun;
    void OnConversionFinished(const std::shared_ptr<Run>& run);
    void RequestTicket(const std::shared_ptr<Run>& run, const QString& extra);
    void OnTicketAnswered(const std::shared_ptr<Run>& run, const QString& extra, bool ok,
                          const QJsonObject& ticket);
    void StartUploads(const std::shared_ptr<Run>& run);
    void OnUploadsFinished(const std::shared_ptr<Run>& run);
    bool IsCurrent(const std::shared_ptr<Run>& run) const;

    std::shared_ptr<Run> run_;
    bool post_answer_held_ = false;
    std::function<void()> held_post_answer_;
};
