#pragma once

#include "media/PdfEntity.h"
#include "model/VLPrepostReport.h"
#include "model/VLReport.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkReply;
class QThread;

// Keeps the page images of the user's pre-posted reports on the local disk,
// in the page folder of each document (the temporary folder's
// "vledu/<checksum>/<n>.pdf" and "<n>.png"), so a report can start live at
// once. Right after login it fetches the list of the user's pre-posted
// reports and downloads and renders every missing page; before a report
// starts, the pre-posted list asks for a check of its pages and gets
// CheckReportFileDone. A report whose page count passes the bound of a report
// document ("documents/page_count_bound") is neither fetched nor checked.
//
// The manager lives on a thread of its own, where the rendering runs. Other
// threads reach it only through its two ...Signal signals; the API client and
// the downloader belong to the GUI thread, so each request is issued there
// and its outcome comes back as copied values. A check answers once: a later
// check replaces an earlier one, whose downloads then count for nothing.
class PrepostReportManager : public QObject {
    Q_OBJECT

public:
    static PrepostReportManager* instance();
    // Ends the manager's thread after the work already asked for; does
    // nothing when the manager was never made. Called at exit.
    static void StopThread();
    ~PrepostReportManager() override;

signals:
    void GetUserPrepostReportListSignal(int user_id);
    void CheckReportFileSignal(VLReport report);
    // True when every page image of the report is on disk; false when a page
    // could not be fetched or made, or the report names no page.
    void CheckReportFileDone(bool is_done);
    // In place of CheckReportFileDone(false) when a page was refused as
    // needing more memory or time than a document may take, or the report
    // has more pages than a report document may have: fetching it again
    // makes nothing.
    void CheckReportFileRefused();

public slots:
    void GetUserPrepostReportList(int user_id);
    void OnGetUserPrepostReportListRequestFinished(bool ok, const QByteArray& body);
    void OnGetActivityInfoRequestFinished(bool ok, const QByteArray& body);
    void OnDownloadSinglePdfRequestFinished(const QString& url, bool ok);
    void OnCheckDownloadSinglePdfRequestFinished(quint64 check, const QString& url, bool ok);
    void ProcessReportFile(VLReport report);
    void CheckReportFile(VLReport report);

private:
    PrepostReportManager();
    void Stop();
    // Issues the request on the GUI thread; `answer` runs here with the
    // reply's outcome and body.
    void Request(std::function<QNetworkReply*()> request, std::function<void(bool, QByteArray)> answer);
    // Downloads the address into the path on the GUI thread; `answer` runs
    // here once the file is written (true) or the download failed.
    void Download(const QUrl& address, const QString& path, std::function<void(bool)> answer);
    // The page folder of the report's document, made when missing; empty
    // when the server's checksum cannot name a folder.
    static QString PageFolderOf(const VLReport& report);
    // The address of a page when it lies on a storage host; invalid otherwise.
    static QUrl TrustedPageAddress(const VLReport& report, int page_number);
    // A page PDF on disk made into its image (kNone), or why not; a PDF that
    // does not become an image is removed, so the next check fetches it again.
    static PdfEntity::Failure RenderPage(const QString& pdf_path);
    void SettleCheckedPage(bool ok);
    void SettleRenderedPage(PdfEntity::Failure failure);

    QMap<QString, VLPrepostReport> entries_;
    QMap<QString, QString> processing_map_;
    int pending_pages_ = 0;
    bool check_failed_ = false;
    bool check_refused_ = false;  // a page of the check was refused
    QMap<QString, QString> check_map_;
    quint64 check_ = 0;  // the number of the current check
    std::unique_ptr<QThread> thread_;
    // On the GUI thread: the context of requests and their replies.
    std::unique_ptr<QObject> gui_context_;
};
