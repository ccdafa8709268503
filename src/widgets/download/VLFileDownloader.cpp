/*
 * Fetches files over the network and saves each through a DownloadTarget. Both public download
 * methods go through Start and differ only in the callback they pass, which receives the path
 * written or an empty string on failure. Start checks the address, streams the body into the
 * target as it arrives, and commits it once the reply has finished and IsComplete accepts it.
 * After EndDownloads the ended_ flag stays set, and Start refuses whatever follows.
 */
#include "widgets/download/VLFileDownloader.h"

#include "common/Logging.h"
#include "common/constants/AppSettings.h"
#include "network/EndReplies.h"
#include "network/RefusedReply.h"
#include "network/RemoteFileUrl.h"
#include "network/ReplyRelease.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/download/DownloadTarget.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <functional>
#include <memory>

VLFileDownloader* VLFileDownloader::instance()
{
    static VLFileDownloader downloader;
    return &downloader;
}

VLFileDownloader::VLFileDownloader() : network_access_manager_(new QNetworkAccessManager)
{
    // Redirects are followed unless they lead from https to http; such a redirect ends the reply
    // with an error.
    network_access_manager_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    // The signals also reach receivers on other threads.
    qRegisterMetaType<VLFile>("VLFile");
}

VLFileDownloader::~VLFileDownloader()
{
    delete network_access_manager_;
}

void VLFileDownloader::EndDownloads()
{
    // Set before the replies are ended, so a download requested while they end is already refused.
    ended_ = true;
    EndRepliesInFlight(network_access_manager_);
}

namespace {

bool IsComplete(QNetworkReply* reply)
{
    if (reply->error() != QNetworkReply::NoError)
        return false;
    // A redirect that was not followed, any other non-2xx answer, or no HTTP
    // status at all is no file.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A missing status attribute converts to 0 and fails this range.
    return status >= 200 && status < 300;
}

}  // namespace

QNetworkReply* VLFileDownloader::Start(const QString& url, const QString& download_path,
                                       const std::function<void(const QString&)>& finished)
{
    const QUrl address(url, QUrl::TolerantMode);
    const bool remote = IsRemoteFileUrl(address);
    if (ended_ || !remote) {
        if (!remote)
            qCWarning(lcWidgets).noquote() << "download refused: not an https address:" << address.scheme();
        // A refusal still gives the caller a reply to connect to, and its finished signal runs the
        // callback with an empty path, just as a failed transfer does.
        auto* refused = new RefusedReply(address, network_access_manager_);
        connect(refused, &QNetworkReply::finished, this, [refused, finished] {
            const ReplyRelease release(refused);
            finished(QString());
        });
        return refused;
    }
    QNetworkRequest request(address);
    // Limits the time without progress, not the whole transfer, so a large file that keeps
    // arriving is not cut off.
    request.setTransferTimeout(RequestIdleBoundMs());
    QNetworkReply* reply = network_access_manager_->get(request);

    // The body goes to a temporary file beside the target as it arrives.
    auto target = std::make_shared<DownloadTarget>(download_path);
    // Both lambdas share the target, which lives as long as their connections to the reply. The
    // status is not tested here: the body of an unwanted answer may reach the temporary file, but
    // IsComplete keeps it from being committed.
    connect(reply, &QNetworkReply::readyRead, reply, [reply, target] {
        if (reply->error() == QNetworkReply::NoError)
            target->Write(reply->readAll());
    });
    connect(reply, &QNetworkReply::finished, this, [reply, target, finished] {
        const ReplyRelease release(reply);
        QString written;
        if (IsComplete(reply)) {
            // Bytes still buffered in the reply must be written before Commit moves the file into
            // place.
            target->Write(reply->readAll());
            written = target->Commit();
        }
        finished(written);
    });
    return reply;
}

QNetworkReply* VLFileDownloader::DownloadFile(VLFile file, QString download_path)
{
    // The record is captured by value because the callback runs after this method has returned.
    // The signal carries the written path, which may be a numbered one and differ from
    // download_path.
    return Start(file.url, download_path, [this, file](const QString& written) {
        if (!written.isEmpty()) {
            emit DownloadSuccess(file, written);
            return;
        }
        MessageBoxForm::ShowToast(QStringLiteral("\"") + file.name +
                                  QStringLiteral("\"下载失败，请检查网络后重试！"));
        emit DownloadFailure(file);
    });
}

QNetworkReply* VLFileDownloader::DownloadFileFromUrl(QString file_url, QString download_path)
{
    return Start(file_url, download_path, [file_url, download_path](const QString& written) {
        if (!written.isEmpty()) {
            return;
        }
        // The query of a storage URL may carry a signature: never log it.
        qCWarning(lcWidgets) << "-------failed begin!-----------";
        qCWarning(lcWidgets)
            << "file_url"
            << QUrl(file_url, QUrl::TolerantMode).toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
        qCWarning(lcWidgets) << "download_path" << download_path;
        qCWarning(lcWidgets) << "-------failed end!-----------";
    });
}
