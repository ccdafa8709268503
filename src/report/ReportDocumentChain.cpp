/*
 * Takes a chosen PDF through conversion, upload tickets, page uploads and the final post, keeping
 * what it learns in one shared run object. Start puts the conversion on the thread pool; its end
 * asks for the first ticket, the last page ticket starts the uploads, and their end marks the run
 * ready. The handlers compare their run with run_ before going on, so results of a replaced run
 * fall away. Post is called from outside, reads the document's data from the current run, and its
 * answer can be held back until released.
 */
#include "ReportDocumentChain.h"

#include "AbandonedLiveReport.h"
#include "ReportDocumentChainRun.h"
#include "common/Logging.h"
#include "common/constants/AppConstants.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QUrlQuery>
#include <QtConcurrent>

namespace {

const QString kTextConversionFailed = QStringLiteral("文件处理失败，请重新选择");
const QString kTextTooManyPages = QStringLiteral("报告文件超过%1页，请重新选择");
const QString kTextTooComplex = QStringLiteral("报告文件过于复杂，无法处理，请重新选择");
const QString kTextUploadFailed = QStringLiteral("上传文件失败，请重试");
// The status of a report posted to begin at once.
constexpr int kLiveStatus = 1;

// The page limit is filled in from the run, so a bound of 200 gives a text naming 200 pages. An
// unreadable file falls out of the switch to the general text.
QString ConversionFailureText(const ReportChainRun& run)
{
    switch (run.failure) {
        case ConversionFailure::kTooManyPages:
            return kTextTooManyPages.arg(run.page_count_bound);
        case ConversionFailure::kTooComplex:
            return kTextTooComplex;
        case ConversionFailure::kUnreadable:
            break;
    }
    return kTextConversionFailed;
}

}  // namespace

ReportDocumentChain::ReportDocumentChain(QObject* parent) : QObject(parent) {}

ReportDocumentChain::~ReportDocumentChain()
{
    Cancel();
}

QString ReportDocumentChain::PageFolderOf(const QString& checksum)
{
    // A temporary path that ends in a slash would give a double one here; cleanPath folds it, so
    // the same checksum gives one spelling of the folder.
    return QDir::cleanPath(QDir::tempPath() + QLatin1Char('/') + kWorkFolderName + QLatin1Char('/') +
                           checksum);
}

// Accepts null, so callers can pass the result of a weak lock directly; an expired run simply
// counts as not current.
bool ReportDocumentChain::IsCurrent(const std::shared_ptr<Run>& run) const
{
    return run && run == run_ && !run->cancelled;
}

// Covers only the two thread pool jobs: it is false while tickets or the post are awaited, even
// though the run is still current.
bool ReportDocumentChain::IsRunning() const
{
    return run_ && (run_->conversion.isRunning() || run_->uploads.isRunning());
}

void ReportDocumentChain::Cancel()
{
    if (!run_)
        return;
    // Its jobs stop at their next check; whatever they still do stays theirs.
    run_->cancelled = true;
    // Drops only the chain's own hold. A job still running has its own shared pointer, which is
    // why the flag must be set before this: it is how that job learns to stop.
    run_.reset();
}

void ReportDocumentChain::Start(const QString& file_path)
{
    Cancel();
    auto run = std::make_shared<Run>();
    run->relay = ReportChainRelay::Create();
    run->file_path = file_path;
    run_ = run;
    // The relay's connections hold the run weakly: the run holds the relay,
    // so a strong hold would keep both, and the run's document, for good.
    // A run nobody holds any more is cancelled, and what it says is dropped.
    ReportChainRelay* relay = run->relay.get();
    const std::weak_ptr<Run> weak = run;
    connect(relay, &ReportChainRelay::ProgressMaximum, this, [this, weak](int maximum) {
        if (IsCurrent(weak.lock()))
            emit ProgressMaximum(maximum);
    });
    connect(relay, &ReportChainRelay::Progress, this, [this, weak](int value) {
        if (IsCurrent(weak.lock()))
            emit Progress(value);
    });
    connect(relay, &ReportChainRelay::ConversionFinished, this, [this, weak]() {
        if (const std::shared_ptr<Run> run = weak.lock())
            OnConversionFinished(run);
    });
    connect(relay, &ReportChainRelay::UploadsFinished, this, [this, weak]() {
        if (const std::shared_ptr<Run> run = weak.lock())
            OnUploadsFinished(run);
    });
    // The job holds the run strongly, so the run's data stays alive until the job returns, even
    // after Cancel.
    run->conversion = QtConcurrent::run([run]() { ConvertReportDocument(run); });
}

void ReportDocumentChain::OnConversionFinished(const std::shared_ptr<Run>& run)
{
    if (!IsCurrent(run))
        return;
    // An empty list of page PDFs is the sign of a failed conversion; the reason is then read from
    // the run.
    if (run->page_pdf_paths.isEmpty()) {
        emit Failed(ConversionFailureText(*run));
        return;
    }
    RequestTicket(run, report_tickets::kDocumentExtra);
}

void ReportDocumentChain::RequestTicket(const std::shared_ptr<Run>& run, const QString& extra)
{
    // The checksum and the extra together say which upload the ticket is for; the answer is
    // matched by the extra alone.
    QNetworkReply* reply =
        NetworkManager::instance()->GetQiniuUploadParameter(run->checksum, report_tickets::kType, extra);
    // Held weakly like the relay's: a ticket still under way keeps no cancelled run.
    connect(reply, &QNetworkReply::finished, this, [this, weak = std::weak_ptr<Run>(run), reply]() {
        const ReplyRelease release(reply);
        const std::shared_ptr<Run> run = weak.lock();
        if (!run)
            return;
        // The page a ticket is for is the "extra" it was asked with.
        const QString extra =
            QUrlQuery(reply->url()).queryItemValue(QStringLiteral("extra"), QUrl::FullyDecoded);
        const bool ok = reply->error() == QNetworkReply::NoError;
        OnTicketAnswered(run, extra, ok,
                         ok ? QJsonDocument::fromJson(reply->readAll()).object() : QJsonObject());
    });
}

void ReportDocumentChain::OnTicketAnswered(const std::shared_ptr<Run>& run, const QString& extra, bool ok,
                                           const QJsonObject& ticket)
{
    if (!IsCurrent(run))
        return;
    // These two tickets are asked for one after the other, so a failure ends the sequence at once
    // with nothing else outstanding.
    if (extra == report_tickets::kDocumentExtra || extra == report_tickets::kFirstPageImageExtra) {
        if (!ok) {
            emit Failed(kTextUploadFailed);
            return;
        }
        if (extra == report_tickets::kDocumentExtra) {
            run->document_ticket = ParseQiniuUploadParameter(ticket);
            RequestTicket(run, report_tickets::kFirstPageImageExtra);
            return;
        }
        run->first_page_ticket = ParseQiniuUploadParameter(ticket);
        // The round is set up before its requests go out, because their answers are recorded in
        // it.
        run->page_tickets = PageTicketRound(run->page_pdf_paths.size());
        for (const QString& page_extra : run->page_tickets.Extras())
            RequestTicket(run, page_extra);
        return;
    }
    // Answers may come in any order. With 3 pages, the first two return here and the third goes
    // on, so one failed page is reported once, after the whole round is answered.
    if (!run->page_tickets.Answer(extra, ok, ParseQiniuUploadParameter(ticket)))
        return;
    if (run->page_tickets.AllSucceeded())
        StartUploads(run);
    else
        emit Failed(kTextUploadFailed);
}

void ReportDocumentChain::StartUploads(const std::shared_ptr<Run>& run)
{
    run->uploads = QtConcurrent::run([run]() { UploadReportPages(run); });
}

void ReportDocumentChain::OnUploadsFinished(const std::shared_ptr<Run>& run)
{
    if (!IsCurrent(run))
        return;
    // Zero attempts count as failure, since equal counts alone would let 0 of 0 pass. With 4
    // attempts, 4 successes make the run ready and 3 do not.
    if (run->upload_attempts != 0 && run->upload_attempts == run->upload_successes) {
        run->ready = true;
        emit DocumentReady();
    } else {
        emit Failed(kTextUploadFailed);
    }
}

QString ReportDocumentChain::ImageFolder() const
{
    return run_ ? run_->folder : QString();
}

int ReportDocumentChain::PageCount() const
{
    return run_ ? run_->page_count : 0;
}

VLFile ReportDocumentChain::DocumentFile() const
{
    VLFile file;
    if (!run_)
        return file;
    // Only the last part of the path goes to the server: "/home/docs/talk.pdf" is posted as
    // "talk.pdf".
    file.name = QFileInfo(run_->file_path).fileName();
    file.size = run_->file_size;
    file.checksum = run_->checksum;
    file.upload_parameter = run_->document_ticket;
    return file;
}

std::unique_ptr<PdfEntity> ReportDocumentChain::TakePdfEntity()
{
    if (!run_ || !run_->ready)
        return nullptr;
    // Moving empties the run's pointer, so a second call returns null.
    return std::move(run_->pdf);
}

// Without a current run the post carries an empty file and 0 pages, and its answer is treated like
// that of a cancelled run.
void ReportDocumentChain::Post(VLReport report, int status)
{
    report.status = status;
    report.file = DocumentFile();
    report.pageCount = PageCount();
    QNetworkReply* reply = NetworkManager::instance()->PostSurveyActivity(report);
    connect(reply, &QNetworkReply::finished, this, [this, reply, report, run = std::weak_ptr<Run>(run_)]() {
        const ReplyRelease release(reply);
        const bool ok = reply->error() == QNetworkReply::NoError;
        // Read now: a held answer outlives its reply.
        const QJsonObject answer = ok ? QJsonDocument::fromJson(reply->readAll()).object() : QJsonObject();
        // Whether the run is still current is decided when this is called, not when the reply
        // arrives, so a Cancel made while the answer is held still counts. It is mutable because
        // it completes its own copy of the report.
        std::function<void()> deliver = [this, run, ok, answer, report]() mutable {
            // Done before the run is checked, as the dropped branch needs the completed report
            // too.
            if (ok)
                report.SetActivityInfo(answer);
            if (!IsCurrent(run.lock())) {
                // Dropped, but a live report the server made would stay live.
                if (ok && report.status == kLiveStatus)
                    EndAbandonedLiveReport(report.id);
                return;
            }
            if (!ok) {
                emit PostFailed();
                return;
            }
            emit Posted(report);
        };
        if (post_answer_held_)
            held_post_answer_ = std::move(deliver);
        else
            deliver();
    });
}

void ReportDocumentChain::HoldPostAnswer()
{
    post_answer_held_ = true;
}

void ReportDocumentChain::ReleasePostAnswer()
{
    post_answer_held_ = false;
    // The answer is moved out and the slot cleared before the call, because delivering emits
    // signals whose receivers may hold or post again. The explicit reset is needed as a moved-from
    // std::function has no specified content.
    const std::function<void()> deliver = std::move(held_post_answer_);
    held_post_answer_ = nullptr;
    if (deliver)
        deliver();
}
