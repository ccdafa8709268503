#pragma once

#include "model/QiniuUploadParameter.h"
#include "model/VLMediaRecords.h"
#include "upload/UploadFlag.h"

#include <QString>
#include <QWidget>

class MpvObject;
class QLabel;
class QProgressBar;
class QPushButton;

// The one video attached to a new activity: a muted, paused preview of its
// first frame with a play button, its name and size, and the upload's
// progress. The upload starts at once: the file is checksummed on the
// thread pool, a "video" ticket is asked for and the file goes up in
// resumable blocks. When it is stored, `UploadSucceed` carries the record
// the video post needs.
//
// The composer never deletes a widget whose upload still runs: it hides it
// and sets `delete_when_finished_`; the widget then deletes itself when its
// work ends and reports nothing. Every outcome is decided on the GUI thread.
class PostActivityVideoUploadWidget : public QWidget {
    Q_OBJECT

public:
    explicit PostActivityVideoUploadWidget(const QString& video_path, QWidget* parent = nullptr);
    ~PostActivityVideoUploadWidget() override;

    void StartUpload();

    const VLMultimedia& video() const { return video_; }
    QPushButton* play_button() const { return play_button_; }
    QPushButton* delete_button() const { return delete_button_; }
    QProgressBar* progress_bar() const { return progress_bar_; }
    QLabel* name_label() const { return name_label_; }
    QLabel* size_label() const { return size_label_; }
    MpvObject* player() const { return player_; }

    // The upload ended (stored, failed, or never started).
    UploadFlag upload_finished_;
    // Set by the composer on a hidden widget it has let go.
    UploadFlag delete_when_finished_;

signals:
    void UpdateProgressBarValue(int value);
    void UploadSucceed(VLMultimedia video);

public slots:
    void OnDurationChanged(double duration);
    void OnPlaybackStarted();
    void OnPlayButtonClicked();
    void OnGetQiniuUploadParameterRequestFinished();
    void OnUpdateProgressBarValue(int value);
    void OnUploadSucceed();

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void OnChecksumReady(const QString& checksum);
    void OnUploadTaskEnded(int code);

private:
    // Ends the widget's work: deletes a let-go widget, or marks the end.
    // True when the widget is going.
    bool EndWork();

    QPushButton* play_button_ = nullptr;
    QProgressBar* progress_bar_ = nullptr;
    QLabel* size_label_ = nullptr;
    QLabel* name_label_ = nullptr;
    QPushButton* delete_button_ = nullptr;
    QString video_path_;
    VLMultimedia video_;
    MpvObject* player_ = nullptr;
    // Progress counts bytes; files past the int range count KiB (shift 10).
    int progress_shift_ = 0;
};
