#include "widgets/download/VLFileDownloader.h"

#include "common/Logging.h"
#include "network/LogSafeUrl.h"
#include "network/ReplyRelease.h"
#include "widgets/MessageBoxForm.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

#include <functional>
#include <memory>

VLFileDownloader* VLFileDownloader::instance()
{
    static VLFileDownloader downloader;
    return &downloader;
}

VLFileDownloader::VLFileDownloader() : network_access_manager_(new QNetworkAccessManager)
{
    network_access_manager_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    // The signals also reach receivers on other threads.
    qRegisterMetaType<VLFile>("VLFile");
}

VLFileDownloader::~VLFileDownloader()
{
    delete network_access_manager_;
}

namespace {

// The temporary file of one download; dropping it discards what was written.
struct DownloadTarget {
    std::unique_ptr<QSaveFile> file;
    bool writable = false;

    void Write(const QByteArray& chunk)
    {
        if (writable && file->write(chunk) != chunk.size()) {
            writable = false;
        }
    }
};

bool IsComplete(QNetworkReply* reply)
{
    if (reply->error() != QNetworkReply::NoError) {
        return false;
    }
    // A redirect that was not followed, or any other non-2xx answer, is no file.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status == 0 || (status >= 200 && status < 300);
}

}  // namespace

QNetworkReply* VLFileDownloader::Start(const QString& url, const QString& download_path,
                                       const std::function<void(bool)>& finished)
{
    QNetworkRequest request(QUrl(url, QUrl::TolerantMode));
    QNetworkReply* reply = network_access_manager_->get(request);

    // The body goes to a temporary file beside the target as it arrives.
    QDir().mkpath(QFileInfo(download_path).absolutePath());
    auto target = std::make_shared<DownloadTarget>();
    target->file = std::make_unique<QSaveFile>(download_path);
    target->writable = target->file->open(QIODevice::WriteOnly);

    connect(reply, &QNetworkReply::readyRead, reply, [reply, target] {
        if (reply->error() == QNetworkReply::NoError) {
            target->Write(reply->readAll());
        }
    });
    connect(reply, &QNetworkReply::finished, this, [reply, target, finished] {
        const ReplyRelease release(reply);
        bool ok = IsComplete(reply);
        if (ok) {
            target->Write(reply->readAll());
            // Renames the temporary file over the target only now.
            ok = target->writable && target->file->commit();
        }
        if (!ok) {
            target->file.reset();
        }
        finished(ok);
    });
    return reply;
}

QNetworkReply* VLFileDownloader::DownloadFile(VLFile file, QString download_path)
{
    return Start(file.url, download_path, [this, file, download_path](bool ok) {
        if (ok) {
            emit DownloadSuccess(file, download_path);
            return;
        }
        MessageBoxForm::ShowToast(QStringLiteral("\"") + file.name +
                                  QStringLiteral("\"下载失败，请检查网络后重试！"));
        emit DownloadFailure(file);
    });
}

QNetworkReply* VLFileDownloader::DownloadFileFromUrl(QString file_url, QString download_path)
{
    return Start(file_url, download_path, [file_url, download_path](bool ok) {
        if (ok) {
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
