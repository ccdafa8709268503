#pragma once

#include "model/VLActivity.h"

#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>

class ActivityImageUploadWork;

// Keeps the image uploads of posted activities: their works by activity id
// and, while a work is registered, the pictures of its images decoded from
// the user's own files, so the feed shows the new activity at once. The
// pictures go under the image's storage address (`url_qc`, full size) and
// that address with the 160 x 160 thumbnail suffix (the centred square).
// GUI thread only.
class ActivityImageUploadWorkManager : public QObject {
    Q_OBJECT

public:
    static ActivityImageUploadWorkManager* instance();
    ~ActivityImageUploadWorkManager() override;

    // The suffix of the storage's 160 x 160 thumbnail of an image address.
    static QString ThumbnailSuffix();
    // The centred square of the picture scaled to cover 160 x 160.
    static QPixmap SquareThumbnail(const QPixmap& picture);

    // Takes the work over, keeps its pictures, registers and starts it.
    void AddWork(ActivityImageUploadWork* work);
    // Starts the registered work of the activity again; nothing without one
    // or while it still runs.
    void RetryWork(int activity_id);
    // Ends the work of a post that was given up (its activity deleted): a
    // run still going marks nothing published, and the work and its
    // pictures go.
    void RemoveWork(int activity_id);
    bool ContainsWork(int activity_id) const;
    // The picture under the key; a null pixmap when there is none.
    QPixmap GetLocalImage(const QString& key) const;

signals:
    void ActivityImageUploadWorkFinished(VLActivity activity, bool success);

public slots:
    void OnWorkFinished(VLActivity activity, bool success);

private:
    ActivityImageUploadWorkManager();
    void DropWork(int activity_id);

    QMap<QString, QPixmap> local_images_;
    QMap<int, ActivityImageUploadWork*> works_;
    // The keys each work's pictures are kept under, so one work's end leaves
    // the pictures of the others.
    QMap<int, QStringList> work_keys_;
};
