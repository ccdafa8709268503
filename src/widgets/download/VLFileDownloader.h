#pragma once

#include "model/VLMediaRecords.h"

#include <QObject>
#include <QString>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// The process-wide downloader of attachments and URLs. Its own network
// manager carries no API headers and no session cookies. Only https addresses
// are fetched. A download is written to a temporary file beside the target and
// moved into place only when complete (see DownloadTarget): a failed download
// never damages an older file, and a file of that name that this program did
// not write is kept, the download taking a numbered name beside it.
class VLFileDownloader : public QObject {
    Q_OBJECT

public:
    static VLFileDownloader* instance();
    ~VLFileDownloader() override;

    // Downloads the attachment to the path (build it with
    // DocumentsDownloadPath); DownloadSuccess names the path it was written
    // to. On failure a toast names the file and
    // DownloadFailure follows; a file that cannot be written is a failure too.
    // The caller may connect to the reply's progress and finished signals.
    QNetworkReply* DownloadFile(VLFile file, QString download_path);
    // The same without signals or toasts; a failure is only logged.
    QNetworkReply* DownloadFileFromUrl(QString file_url, QString download_path);

    // Ends the downloads still running, as the process is about to end
    // (EndRepliesInFlight): no signal, no toast; their temporary files go. A
    // download asked for afterwards fails without a request.
    void EndDownloads();

signals:
    void DownloadSuccess(VLFile file, QString download_path);
    void DownloadFailure(VLFile file);

private:
    VLFileDownloader();
    QNetworkReply* Start(const QString& url, const QString& download_path,
                         const std::function<void(const QString& written)>& finished);

    QNetworkAccessManager* network_access_manager_ = nullptr;
    bool ended_ = false;
};
