#pragma once

#include "model/QiniuUploadParameter.h"
#include "model/VLMediaRecords.h"

#include <QStringList>
#include <QVector>
#include <QWidget>

class FileProcessForm;
class QPushButton;
class QVBoxLayout;

// The files attached to a new activity: one upload card per file, each
// uploading as soon as it is added, and an add button below while fewer
// than nine are there. Once every attached file is stored it hands the
// records, numbered in card order, to the composer.
//
// Each card has its own record, so files of the same name from different
// folders, retries and removals never mix up whose ticket is whose.
class PostActivityFileUploadWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMaxFiles = 9;

    explicit PostActivityFileUploadWidget(QWidget* parent = nullptr);

    void AddFiles(const QStringList& file_paths);
    // Lets every unfinished upload end quietly, before the list goes.
    void CancelUnfinishedUploads();
    // Locks the add button and the cards' links while a post carries the files.
    void SetLocked(bool locked);

    QPushButton* add_button() const { return add_button_; }
    const QStringList& file_paths() const { return file_paths_; }
    const QVector<FileProcessForm*>& cards() const { return cards_; }

signals:
    void RemoveFile(int index);
    void AllFilesUploadSucceed(QVector<VLFile> file_list);

public slots:
    void OnCancelFileProcess();
    void OnFileUploadSucceed(QString file_path, QString file_checksum,
                             QiniuUploadParameter upload_parameter_);
    void OnFileUploadFailed(QString file_path, QString file_checksum, int error_code);
    void OnUploadRetry(QString file_path);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void StartFileUpload(int index);
    void CheckAllFilesUploaded();
    int IndexOfCard(QObject* card) const;

    QPushButton* add_button_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    QStringList file_paths_;
    QVector<FileProcessForm*> cards_;
    // One per card, in card order; stored once its uptoken is set.
    QVector<VLFile> records_;
    bool locked_ = false;
};
