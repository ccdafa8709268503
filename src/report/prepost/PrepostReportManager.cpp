/*
 * Fetches and renders the page images of pre-posted reports on a worker thread, in two passes with
 * the same steps per page. After login, the report list leads to one activity request per entry,
 * and each activity to a silent pass over its pages. The check before a start walks the pages of
 * one report, settles each and emits one outcome, unless a newer check replaces it. Request and
 * Download hop to the GUI thread for the network call and queue the answer back, so the maps and
 * counters need no lock as long as other threads use the two signals.
 */
#include "PrepostReportManager.h"

#include "common/DocumentSettings.h"
#include "common/Logging.h"
#include "common/ServerSettings.h"
#include "common/WorkerThread.h"
#include "model/VLActivity.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "report/ReportDocumentChain.h"
#include "report/ReportPageImage.h"
#include "report/rules/DocumentChecksum.h"
#include "report/rules/PrepostPages.h"
#include "widgets/download/VLFileDownloader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QThread>

#include <atomic>
#include <climits>

namespace {

// Set once the manager exists, so StopThread can tell without calling instance(), which would
// create a manager and its thread just to stop them.
std::atomic<PrepostReportManager*> made_manager{nullptr};

int PageCountOf(const VLReport& report)
{
    // Clamping in 64 bits before the cast keeps the count from wrapping: -5 becomes 0, and a value
    // above INT_MAX becomes INT_MAX.
    return static_cast<int>(qBound<qint64>(0, report.pageCount, INT_MAX));
}

// The server's page count sizes every loop over the pages: one past the bound
// of a report document is refused, as a local document of as many pages is.
bool HasTooManyPages(const VLReport& report)
{
    const int page_count_bound = DocumentSettings::PageCountBound();
    if (report.pageCount <= page_count_bound)
        return false;
    qCWarning(lcReport) << "report" << report.id << "has" << report.pageCount << "pages, more than the"
                        << page_count_bound << "a report may have: it is refused";
    return true;
}

}  // namespace

PrepostReportManager* PrepostReportManager::instance()
{
    // The first call constructs the manager, and gui_context_ belongs to the thread that makes it.
    // That call therefore has to come from the GUI thread, or requests would be issued on the
    // wrong one.
    static PrepostReportManager manager;
    return &manager;
}

void PrepostReportManager::StopThread()
{
    if (PrepostReportManager* manager = made_manager.load())
        manager->Stop();
}

PrepostReportManager::PrepostReportManager()
    : thread_(std::make_unique<QThread>()), gui_context_(std::make_unique<QObject>())
{
    // The report crosses to this thread in a queued signal.
    qRegisterMetaType<VLReport>("VLReport");
    thread_->setObjectName(QStringLiteral("PrepostReportManager"));
    moveToThread(thread_.get());
    thread_->start();
    connect(this, &PrepostReportManager::GetUserPrepostReportListSignal, this,
            &PrepostReportManager::GetUserPrepostReportList);
    connect(this, &PrepostReportManager::CheckReportFileSignal, this, &PrepostReportManager::CheckReportFile);
    made_manager = this;
    // For programs that do not stop it after their event loop, as main does.
    qAddPostRoutine([] { PrepostReportManager::StopThread(); });
}

PrepostReportManager::~PrepostReportManager()
{
    // The thread has to end before the members go, since a slot still running would use them.
    // After StopThread this is a second call to Stop.
    Stop();
    made_manager = nullptr;
}

void PrepostReportManager::Stop()
{
    // The slots already asked for still run.
    StopWorkerThread(this, thread_.get());
}

// The call returns before the request is issued, so `request` and `answer` must hold copies of
// what they need. `request` runs on the thread of gui_context_, `answer` later on the manager's
// own.
void PrepostReportManager::Request(std::function<QNetworkReply*()> request,
                                   std::function<void(bool, QByteArray)> answer)
{
    QObject* context = gui_context_.get();
    QMetaObject::invokeMethod(
        context,
        [this, context, request, answer] {
            QNetworkReply* reply = request();
            connect(reply, &QNetworkReply::finished, context, [this, reply, answer] {
                const ReplyRelease release(reply);
                const bool ok = reply->error() == QNetworkReply::NoError;
                // Read here because the reply belongs to this thread; only the copied bytes cross
                // over. After an error the body is empty, so an answer has to look at ok first.
                const QByteArray body = ok ? reply->readAll() : QByteArray();
                QMetaObject::invokeMethod(
                    this, [answer, ok, body] { answer(ok, body); }, Qt::QueuedConnection);
            });
        },
        Qt::QueuedConnection);
}

void PrepostReportManager::Download(const QUrl& address, const QString& path,
                                    std::function<void(bool)> answer)
{
    QObject* context = gui_context_.get();
    const QString url = address.toString();
    QMetaObject::invokeMethod(
        context,
        [this, context, url, path, answer] {
            QNetworkReply* reply = VLFileDownloader::instance()->DownloadFileFromUrl(url, path);
            // After the downloader's own handler, which has written the file.
            connect(reply, &QNetworkReply::finished, context, [this, reply, path, answer] {
                // A reply without an error is not enough: if the file could not be written, the
                // page counts as failed.
                const bool ok = reply->error() == QNetworkReply::NoError && QFileInfo::exists(path);
                QMetaObject::invokeMethod(
                    this, [answer, ok] { answer(ok); }, Qt::QueuedConnection);
            });
        },
        Qt::QueuedConnection);
}

QString PrepostReportManager::PageFolderOf(const VLReport& report)
{
    const QString checksum = report.file.checksum;
    // Tested before the checksum becomes part of a path, as it comes from the server. The empty
    // result makes both callers give up on the report.
    if (!IsDocumentChecksum(checksum)) {
        qCWarning(lcReport).nospace()
            << "report " << report.id << ": its document checksum " << checksum
            << " is not 32 hexadecimal digits, so it cannot name the folder of its slides under "
            << QDir::toNativeSeparators(ReportDocumentChain::PageFolderOf(QString()));
        return QString();
    }
    const QString folder = ReportDocumentChain::PageFolderOf(checksum);
    QDir().mkpath(folder);
    return folder;
}

QUrl PrepostReportManager::TrustedPageAddress(const VLReport& report, int page_number)
{
    const QUrl address = prepost_pages::PageAddress(report.file.url, page_number);
    if (prepost_pages::IsStorageAddress(address, ServerSettings::instance().StorageHosts()))
        return address;
    qCWarning(lcReport) << "report" << report.id << ": page" << page_number
                        << "is not on a storage host of the platform; it is not fetched:"
                        << address.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
    return QUrl();
}

PdfEntity::Failure PrepostReportManager::RenderPage(const QString& pdf_path)
{
    const PdfEntity::Failure failure = report_page::RenderPagePdf(pdf_path);
    if (failure == PdfEntity::Failure::kNone)
        return failure;
    qCWarning(lcReport) << "the page cannot be made into its image:" << pdf_path;
    QFile::remove(pdf_path);
    return failure;
}

void PrepostReportManager::GetUserPrepostReportList(int user_id)
{
    Request([user_id] { return NetworkManager::instance()->GetUserPrepostReportList(user_id); },
            [this](bool ok, const QByteArray& body) { OnGetUserPrepostReportListRequestFinished(ok, body); });
}

void PrepostReportManager::OnGetUserPrepostReportListRequestFinished(bool ok, const QByteArray& body)
{
    if (!ok)
        return;
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isArray())
        return;
    for (const QJsonValue& value : document.array()) {
        const VLPrepostReport entry(value.toObject());
        // Keyed by document checksum because the activity's answer is matched to its entry by that
        // alone. Of two entries with the same checksum, the later one replaces the earlier.
        entries_.insert(entry.checksum, entry);
        const int activity = entry.activity;
        Request([activity] { return NetworkManager::instance()->GetActivityInfo(activity); },
                [this](bool ok, const QByteArray& body) { OnGetActivityInfoRequestFinished(ok, body); });
    }
}

void PrepostReportManager::OnGetActivityInfoRequestFinished(bool ok, const QByteArray& body)
{
    if (!ok) {
        qCWarning(lcReport) << "ReportFileManager::OnGetActivityInfoRequestFinished failed";
        return;
    }
    const VLActivity activity(QJsonDocument::fromJson(body).object());
    // An activity that no entry names gets an empty one: no page to fetch.
    const VLPrepostReport entry = entries_[activity.survey.file.checksum];
    ProcessReportFile(VLReport(entry, activity));
}

// Takes up each page at the stage it has reached: an image on disk needs nothing, a PDF alone is
// rendered, and a page with neither is downloaded. Nothing is counted or signalled, and a page
// that fails does not hold up the others.
void PrepostReportManager::ProcessReportFile(VLReport report)
{
    if (HasTooManyPages(report))
        return;
    const QString folder = PageFolderOf(report);
    if (folder.isEmpty())
        return;
    const int pages = PageCountOf(report);
    for (int n = 1; n <= pages; ++n) {
        const QString png = folder + QLatin1Char('/') + prepost_pages::PageImageName(n);
        const QString pdf = folder + QLatin1Char('/') + prepost_pages::PagePdfName(n);
        if (QFileInfo::exists(png)) {
            qCDebug(lcReport).noquote() << png << "exists!";
            continue;
        }
        if (QFileInfo::exists(pdf)) {
            qCDebug(lcReport).noquote() << pdf << "exists!";
            RenderPage(pdf);
            continue;
        }
        const QUrl address = TrustedPageAddress(report, n);
        if (address.isEmpty())
            continue;
        const QString url = address.toString();
        // The download's answer brings only the URL, from which this map gives back the path of
        // the PDF to render.
        processing_map_.insert(url, pdf);
        Download(address, pdf, [this, url](bool ok) { OnDownloadSinglePdfRequestFinished(url, ok); });
    }
}

void PrepostReportManager::OnDownloadSinglePdfRequestFinished(const QString& url, bool ok)
{
    if (!ok) {
        qCWarning(lcReport) << "ReportFileManager::OnDownloadSinglePdfRequestFinished failed";
        return;
    }
    RenderPage(processing_map_.value(url));
}

// Goes through the same stages as ProcessReportFile, but settles each page through
// SettleCheckedPage, at once or when its download answers. The settle that brings pending_pages_
// to zero emits the outcome, so a new branch that forgot to settle its page would leave the check
// without an answer.
void PrepostReportManager::CheckReportFile(VLReport report)
{
    const quint64 check = ++check_;
    check_map_.clear();
    check_failed_ = false;
    check_refused_ = false;
    if (HasTooManyPages(report)) {
        // Fetching its pages again would not make it fewer: no retry.
        check_refused_ = true;
        pending_pages_ = 1;
        SettleCheckedPage(false);
        return;
    }
    const int pages = PageCountOf(report);
    pending_pages_ = pages;
    const QString folder = PageFolderOf(report);
    if (folder.isEmpty() || pages == 0) {
        if (pages == 0)
            qCWarning(lcReport) << "report" << report.id << "names no page: it cannot start";
        // A failure, not a refusal, so the answer is CheckReportFileDone(false). No page loop runs
        // here, so a count of one lets the single settle emit it.
        check_failed_ = true;
        pending_pages_ = 1;
        SettleCheckedPage(false);
        return;
    }
    // Counted down to the last page so that pages settled at once answer
    // only after every download has been asked for.
    pending_pages_ = pages + 1;
    for (int n = 1; n <= pages; ++n) {
        const QString png = folder + QLatin1Char('/') + prepost_pages::PageImageName(n);
        const QString pdf = folder + QLatin1Char('/') + prepost_pages::PagePdfName(n);
        if (QFileInfo::exists(png)) {
            qCDebug(lcReport).noquote() << png << "exists!";
            SettleCheckedPage(true);
            continue;
        }
        if (QFileInfo::exists(pdf)) {
            qCDebug(lcReport).noquote() << pdf << "exists!";
            SettleRenderedPage(RenderPage(pdf));
            continue;
        }
        const QUrl address = TrustedPageAddress(report, n);
        if (address.isEmpty()) {
            SettleCheckedPage(false);
            continue;
        }
        const QString url = address.toString();
        check_map_.insert(url, pdf);
        Download(address, pdf, [this, check, url, pdf](bool ok) {
            // If a download of check 4 answers while check 5 runs, its page is rendered but not
            // settled, as it would otherwise count down the pages of check 5.
            if (check != check_) {
                // A check that was replaced: its page is still worth keeping.
                if (ok)
                    RenderPage(pdf);
                return;
            }
            OnCheckDownloadSinglePdfRequestFinished(check, url, ok);
        });
    }
    // Settles the extra count. With three pages, two on disk and one to download, the counter goes
    // from 4 to 2 in the loop and to 1 here; the download's answer brings it to 0 and emits.
    SettleCheckedPage(true);
}

void PrepostReportManager::OnCheckDownloadSinglePdfRequestFinished(quint64 check, const QString& url, bool ok)
{
    if (check != check_ || !check_map_.contains(url))
        return;
    const QString pdf = check_map_.take(url);
    if (ok)
        SettleRenderedPage(RenderPage(pdf));
    else
        SettleCheckedPage(false);
}

void PrepostReportManager::SettleRenderedPage(PdfEntity::Failure failure)
{
    // Has to be set before settling, because the settle of the last page picks the signal from
    // these flags.
    if (failure == PdfEntity::Failure::kTooLarge || failure == PdfEntity::Failure::kTooSlow)
        check_refused_ = true;
    SettleCheckedPage(failure == PdfEntity::Failure::kNone);
}

void PrepostReportManager::SettleCheckedPage(bool ok)
{
    if (!ok)
        check_failed_ = true;
    // The first test drops calls that come after the outcome has gone out. The second counts this
    // page: 2 becomes 1 and returns, 1 becomes 0 and goes on to the emit.
    if (pending_pages_ <= 0 || --pending_pages_ > 0)
        return;
    check_map_.clear();
    // A refusal outranks a failure: if one page could not be fetched and another was too large,
    // the report is refused.
    if (check_refused_)
        emit CheckReportFileRefused();
    else
        emit CheckReportFileDone(!check_failed_);
}
