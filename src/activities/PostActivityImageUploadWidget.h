#pragma once

#include "model/VLMediaRecords.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QVector>
#include <QWidget>

class ImageUploadItemWidget;
class QGridLayout;
class QPushButton;

// The images picked for a new activity: thumbnails three to a row and an add
// tile after the last while fewer than nine are there. It holds the paths
// while the user composes; at publishing it reads every file for its
// checksum and resolution and keeps the bytes for the background upload.
class PostActivityImageUploadWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMaxImages = 9;

    explicit PostActivityImageUploadWidget(const QStringList& image_paths, QWidget* parent = nullptr);

    void AppendImagePaths(const QStringList& image_paths);
    // Locks the add tile and the delete buttons while a post carries the images.
    void SetLocked(bool locked);
    // One record per image (sequence, MD5 hex, "WxH"), or none when a file
    // cannot be read (after telling the user).
    QVector<VLImage> CollectImages();

    const QStringList& image_paths() const { return image_paths_; }
    // The bytes of the images as the last CollectImages read them.
    const QVector<QByteArray>& image_data() const { return image_data_; }
    const QList<ImageUploadItemWidget*>& items() const { return items_; }
    QPushButton* add_button() const { return add_button_; }

signals:
    void AddImages();
    void DeleteImage();

public slots:
    void OnAddImageButtonClicked();
    void OnDisplayImage();
    void OnDeleteImage();

private:
    void InsertImageItems(const QStringList& image_paths);
    void ClearImageItems();

    QGridLayout* layout_ = nullptr;
    QPushButton* add_button_ = nullptr;
    QList<ImageUploadItemWidget*> items_;
    QStringList image_paths_;
    QVector<QByteArray> image_data_;
    bool locked_ = false;
};
