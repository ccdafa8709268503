#include "activities/ActivityImageUploadWork.h"

#include "common/Logging.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "upload/QiniuUploadHelper.h"
#include "upload/UploadTaskRelay.h"

#include <QNetworkReply>
#include <QThreadPool>

namespace {

// What a run takes to the pool: copies (implicitly shared, nothing changes
// them while it runs) and the relay back, never the work itself.
struct ImageUploadTask {
    std::shared_ptr<UploadTaskRelay> relay;
    QVector<VLImage> images;
    QVector<QiniuUploadParameter> tickets;
    QVector<QByteArray> data;
};

void RunImageUploadTask(const ImageUploadTask& task)
{
    int stored = 0;
    for (const VLImage& image : task.images) {
        // An image without a ticket or bytes of its own counts as not stored.
        const int i = image.sequence;
        if (i < 0 || i >= task.tickets.size() || i >= task.data.size())
            continue;
        if (QiniuUploadHelper::IsStored(QiniuUploadHelper::UploadData(task.data.at(i), task.tickets.at(i))))
            ++stored;
    }
    emit task.relay->Ended(stored);
}

}  // namespace

ActivityImageUploadWork::ActivityImageUploadWork(const VLActivity& activity,
                                                 const QVector<QiniuUploadParameter>& upload_parameters,
                                                 const QVector<QByteArray>& image_data)
    : activity_(activity), upload_parameters_(upload_parameters), image_data_(image_data)
{
    connect(this, &ActivityImageUploadWork::AllUploadsSucceed, this,
            &ActivityImageUploadWork::OnAllUploadsSucceed);
}

ActivityImageUploadWork::~ActivityImageUploadWork() = default;

QByteArray ActivityImageUploadWork::ImageData(int sequence) const
{
    return sequence >= 0 && sequence < image_data_.size() ? image_data_.at(sequence) : QByteArray();
}

void ActivityImageUploadWork::Start()
{
    // A run at a time: the next one starts after this one has reported.
    if (running_ || stopped_)
        return;
    running_ = true;
    const ImageUploadTask task{UploadTaskRelay::Create(), activity_.images, upload_parameters_, image_data_};
    connect(task.relay.get(), &UploadTaskRelay::Ended, this, &ActivityImageUploadWork::OnUploadTaskEnded);
    QThreadPool::globalInstance()->start([task]() { RunImageUploadTask(task); });
}

void ActivityImageUploadWork::Stop()
{
    stopped_ = true;
    running_ = false;
}

void ActivityImageUploadWork::OnUploadTaskEnded(int stored_count)
{
    if (stopped_)
        return;
    if (stored_count == activity_.images.size()) {
        emit AllUploadsSucceed();
        return;
    }
    qCWarning(lcActivities) << "ActivityImageUploadWork: stored" << stored_count << "of"
                            << activity_.images.size() << "images of activity" << activity_.id;
    running_ = false;
    emit Finished(activity_, false);
}

void ActivityImageUploadWork::OnAllUploadsSucceed()
{
    if (stopped_)
        return;
    // The request goes with a work that is dropped before its answer.
    ConnectOwnedReply(NetworkManager::instance()->MarkPublished(activity_.id), this,
                      &ActivityImageUploadWork::OnMarkPublishedRequestFinished);
}

void ActivityImageUploadWork::OnMarkPublishedRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    if (stopped_)
        return;
    const bool success = reply && reply->error() == QNetworkReply::NoError;
    running_ = false;
    emit Finished(activity_, success);
}
