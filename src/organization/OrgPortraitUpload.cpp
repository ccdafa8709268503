/*
 * Runs one picture at a time through a chain of callbacks: Choose reads the file and asks for an
 * upload ticket for its MD5 checksum, the ticket's reply starts the upload, and the relay's Ended
 * signal closes the run. An earlier run is not cancelled but disowned: its ticket reply no longer
 * matches ticket_reply_, and its upload no longer matches generation_. A run that ends by itself
 * announces it through Finished, after state_ has been set.
 */
#include "organization/OrgPortraitUpload.h"

#include "common/AliveGuard.h"
#include "common/Logging.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "upload/QiniuUploadHelper.h"
#include "upload/UploadTaskRelay.h"
#include "widgets/FileDialogHelper.h"
#include "widgets/MessageBoxForm.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QNetworkReply>
#include <QPixmap>
#include <QThreadPool>

OrgPortraitUpload::OrgPortraitUpload(QObject* parent) : QObject(parent) {}

bool OrgPortraitUpload::Choose(QWidget* dialog_parent, QLabel* icon_label)
{
    // The dialog runs its own event loop, in which this object or the label may be destroyed, so
    // both are checked before either is touched again.
    const AliveGuard guard{this, icon_label};
    const QString path = FileDialogHelper::GetOpenFileName(dialog_parent, QStringLiteral("选择文件"),
                                                           QStringLiteral("图片文件(*.png *.jpg *.jpeg)"));
    if (!guard || path.isEmpty()) {
        return false;
    }
    // Comes after the cancel check, so cancelling leaves the earlier picture and its state as they
    // were.
    Reset();
    icon_label->setPixmap(QPixmap(path));
    QFile file(path);
    if (!file.exists()) {
        Fail(QStringLiteral("文件不存在，请重新选择"));
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(QStringLiteral("无法打开文件，请重新选择"));
        return true;
    }
    data_ = file.readAll();
    const QString checksum =
        QString::fromLatin1(QCryptographicHash::hash(data_, QCryptographicHash::Md5).toHex());
    state_ = State::Uploading;
    QNetworkReply* reply = NetworkManager::instance()->GetQiniuUploadParameter(
        checksum, QStringLiteral("org-portrait"), QString());
    ticket_reply_ = reply;
    connect(reply, &QNetworkReply::finished, this, &OrgPortraitUpload::OnGetQiniuUploadParameter);
    return true;
}

void OrgPortraitUpload::Reset()
{
    // An upload already on the thread pool cannot be stopped here; raising the number makes its
    // callback return without effect.
    ++generation_;
    state_ = State::None;
    data_.clear();
    ticket_ = QiniuUploadParameter();
    ticket_reply_ = nullptr;
}

void OrgPortraitUpload::OnGetQiniuUploadParameter()
{
    const ReplyRelease reply = TakeReply(sender());
    if (!reply || reply.get() != ticket_reply_) {
        return;
    }
    ticket_reply_ = nullptr;
    if (reply->error() != QNetworkReply::NoError) {
        Fail(QStringLiteral("操作失败，请重试"));
        return;
    }
    ticket_ = ParseQiniuUploadParameter(QJsonDocument::fromJson(reply->readAll()).object());
    StartUpload();
}

void OrgPortraitUpload::StartUpload()
{
    // The upload blocks until the storage answers: off the GUI thread.
    const std::shared_ptr<UploadTaskRelay> relay = UploadTaskRelay::Create();
    // Kept by value for the comparison: an upload started under 3 is ignored once Reset has made
    // the member 4.
    const int generation = generation_;
    connect(relay.get(), &UploadTaskRelay::Ended, this, [this, generation](int code) {
        if (generation != generation_) {
            return;
        }
        if (!QiniuUploadHelper::IsStored(code)) {
            qCWarning(lcOrganization) << "the organisation icon was not stored, code" << code;
            Fail(QStringLiteral("头像上传失败，请重试"));
            return;
        }
        state_ = State::Stored;
        emit Finished(true);
    });
    // The worker gets copies, because Reset may clear the members on the GUI thread while the
    // upload is still running.
    const QByteArray data = data_;
    const QiniuUploadParameter ticket = ticket_;
    QThreadPool::globalInstance()->start(
        [relay, data, ticket]() { emit relay->Ended(QiniuUploadHelper::UploadData(data, ticket)); });
}

void OrgPortraitUpload::Fail(const QString& toast)
{
    // Set before the signal, so a slot that reads state() or ticket() sees the failure.
    state_ = State::Failed;
    emit Finished(false);
    // Told once the caller is done: the form goes on after Choose.
    MessageBoxForm::PostToast(toast);
}
