#pragma once

#include "model/QiniuUploadParameter.h"
#include "model/VLActivity.h"

#include <QByteArray>
#include <QObject>
#include <QVector>

// The upload of one posted activity's images: every image goes to cloud
// storage with its ticket on the thread pool, one after the other, and when
// all are stored the activity is marked published. Each run ends in
// `Finished`; a failed run can be started again with the same tickets and
// bytes, and images already stored then answer 614.
class ActivityImageUploadWork : public QObject {
    Q_OBJECT

public:
    ActivityImageUploadWork(const VLActivity& activity,
                            const QVector<QiniuUploadParameter>& upload_parameters,
                            const QVector<QByteArray>& image_data);
    ~ActivityImageUploadWork() override;

    // Runs the uploads once on the global thread pool and returns at once.
    void Start();
    bool IsRunning() const { return running_; }
    // Ends the work for good (its post was given up): a run still going
    // reports nothing and marks nothing published.
    void Stop();

    const VLActivity& activity() const { return activity_; }
    // The bytes of the image at that sequence; empty when there is none.
    QByteArray ImageData(int sequence) const;

signals:
    void AllUploadsSucceed();
    void Finished(VLActivity activity, bool success);

public slots:
    void OnAllUploadsSucceed();
    void OnMarkPublishedRequestFinished();

private slots:
    void OnUploadTaskEnded(int stored_count);

private:
    VLActivity activity_;
    QVector<QiniuUploadParameter> upload_parameters_;
    QVector<QByteArray> image_data_;
    bool running_ = false;
    bool stopped_ = false;
};
