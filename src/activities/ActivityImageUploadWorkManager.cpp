#include "activities/ActivityImageUploadWorkManager.h"

#include "activities/ActivityImageUploadWork.h"

#include <QImage>

namespace {

constexpr int kThumbnailSide = 160;

}  // namespace

ActivityImageUploadWorkManager* ActivityImageUploadWorkManager::instance()
{
    static ActivityImageUploadWorkManager manager;
    return &manager;
}

ActivityImageUploadWorkManager::ActivityImageUploadWorkManager() = default;

ActivityImageUploadWorkManager::~ActivityImageUploadWorkManager()
{
    // Works whose run still reports are left to the end of the process: a
    // run's relay may still be on its way to them.
}

QString ActivityImageUploadWorkManager::ThumbnailSuffix()
{
    return QStringLiteral("?imageView2/1/w/160/h/160");
}

QPixmap ActivityImageUploadWorkManager::SquareThumbnail(const QPixmap& picture)
{
    if (picture.isNull())
        return QPixmap();
    const QPixmap scaled = picture.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatioByExpanding,
                                          Qt::SmoothTransformation);
    return scaled.copy((scaled.width() - kThumbnailSide) / 2, (scaled.height() - kThumbnailSide) / 2,
                       kThumbnailSide, kThumbnailSide);
}

void ActivityImageUploadWorkManager::AddWork(ActivityImageUploadWork* work)
{
    const VLActivity& activity = work->activity();
    // A second work for the same activity replaces the first once that one
    // is idle; the manager never drops a work whose run still reports.
    if (ActivityImageUploadWork* previous = works_.value(activity.id)) {
        if (previous != work && !previous->IsRunning())
            DropWork(activity.id);
    }
    QStringList keys;
    for (const VLImage& image : activity.images) {
        // Pictures that do not decode are kept as null pictures, like the
        // storage's answer for a broken file.
        const QPixmap full = QPixmap::fromImage(QImage::fromData(work->ImageData(image.sequence)));
        const QString thumbnail_key = image.url_qc + ThumbnailSuffix();
        local_images_.insert(image.url_qc, full);
        local_images_.insert(thumbnail_key, SquareThumbnail(full));
        keys << image.url_qc << thumbnail_key;
    }
    work_keys_.insert(activity.id, keys);
    works_.insert(activity.id, work);
    work->setParent(this);
    connect(work, &ActivityImageUploadWork::Finished, this, &ActivityImageUploadWorkManager::OnWorkFinished,
            Qt::UniqueConnection);
    work->Start();
}

void ActivityImageUploadWorkManager::RetryWork(int activity_id)
{
    if (ActivityImageUploadWork* work = works_.value(activity_id))
        work->Start();
}

void ActivityImageUploadWorkManager::RemoveWork(int activity_id)
{
    ActivityImageUploadWork* work = works_.value(activity_id);
    if (!work)
        return;
    // Stopped first: a report of its run already on its way changes nothing.
    work->Stop();
    DropWork(activity_id);
}

bool ActivityImageUploadWorkManager::ContainsWork(int activity_id) const
{
    return works_.contains(activity_id);
}

QPixmap ActivityImageUploadWorkManager::GetLocalImage(const QString& key) const
{
    return local_images_.value(key);
}

void ActivityImageUploadWorkManager::DropWork(int activity_id)
{
    // Pictures another registered work shares (the same file posted twice)
    // stay for that work.
    QStringList kept;
    for (auto it = work_keys_.cbegin(); it != work_keys_.cend(); ++it) {
        if (it.key() != activity_id)
            kept += it.value();
    }
    for (const QString& key : work_keys_.take(activity_id)) {
        if (!kept.contains(key))
            local_images_.remove(key);
    }
    if (ActivityImageUploadWork* work = works_.take(activity_id))
        work->deleteLater();
}

void ActivityImageUploadWorkManager::OnWorkFinished(VLActivity activity, bool success)
{
    // A copy: dropping the work deletes the record the argument came from.
    const VLActivity finished = activity;
    if (success)
        DropWork(finished.id);
    emit ActivityImageUploadWorkFinished(finished, success);
}
