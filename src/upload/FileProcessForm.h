#pragma once

#include "UploadFlag.h"
#include "cloudstorage/CloudStorage.h"
#include "model/QiniuUploadParameter.h"
#include "model/VLMediaRecords.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QNetworkReply;
class QProgressBar;
class QPushButton;

// The card of one file being uploaded: kind icon, name, size, progress, error
// text, retry and cancel/delete links. In mode 1 (the activity composer) it
// runs the whole upload itself: checksum, ticket request, file upload on the
// thread pool; in mode 0 (the report forms) it only shows the progress its
// form drives.
//
// Every outcome of a running upload is decided on the GUI thread, where the
// owner also sets `cancelled_`: a cancelled card emits nothing more and
// deletes itself when its ticket reply or upload task ends; a card deleted
// while its task runs simply hears nothing more from it.
class FileProcessForm : public QWidget {
    Q_OBJECT

public:
    explicit FileProcessForm(int mode, QWidget* parent = nullptr);
    ~FileProcessForm() override;

    void SetFileInfo(const QString& path);
    void StartProcess();
    // Checksums the file and asks for a ticket; an empty record when the file
    // cannot be read (the card then stays as it is).
    VLFile UploadFile(const QString& path);
    // Locks the retry and cancel links while the owner's request depends on
    // the file (the composer's post carrying it).
    void SetLocked(bool locked);

    // Called by the owner on an unfinished card it has detached and hidden:
    // the card emits nothing more and deletes itself when its upload ends. A
    // ticket still being asked for is given up at once.
    void Cancel();

    // The card reached an end: stored, failed, or the ticket request failed.
    UploadFlag finished_;
    // Set by Cancel().
    UploadFlag cancelled_;

signals:
    void CancelFileProcess();
    void UploadSucceed(QString file_path_, QString file_checksum, QiniuUploadParameter upload_parameter_);
    void UploadFailed(QString file_path, QString file_checksum, int error_code = 0);
    void UpdateProgressBarValue(int value);
    void UploadRetry(QString file_path);

public slots:
    void OnRetryButtonClicked();
    void OnCancelButtonClicked();
    void SetProgressMaximumValue(int value);
    void OnUpdateFileProcessProgress(int value);
    void OnGetQiniuUploadParameterRequestFinished();
    void OnUploadSucceed(QString file_path = QString(), QString file_checksum = QString(),
                         QiniuUploadParameter upload_parameter = QiniuUploadParameter());
    void OnUploadFailed(QString file_path = QString(), QString file_checksum = QString(), int error_code = 0);

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void OnUploadTaskProgress(int value);
    void OnUploadTaskEnded(int code);

private:
    struct UploadTask;
    static void RunUploadTask(const UploadTask& task);
    static int OnUploadProgress(void* receiver, int block_index, int block_size,
                                Qiniu_Rio_BlkputRet* progress);
    static int OnUploadBlockError(void* receiver, int block_index, int block_size, Qiniu_Error error);

    void StartUploadTask(const QiniuUploadParameter& parameter);

    int mode_;
    QLabel* icon_label_ = nullptr;
    QLabel* name_label_ = nullptr;
    int name_width_ = 123;
    QLabel* size_label_ = nullptr;
    QProgressBar* progress_bar_ = nullptr;
    QLabel* error_label_ = nullptr;
    QPushButton* retry_button_ = nullptr;
    QPushButton* cancel_button_ = nullptr;
    QHBoxLayout* layout_ = nullptr;
    QString file_path_;
    QString file_checksum_;
    QiniuUploadParameter upload_parameter_;
    // Progress counts bytes; files past the int range count KiB (shift 10).
    int progress_shift_ = 0;
    QPointer<QNetworkReply> ticket_reply_;
};
