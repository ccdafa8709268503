#pragma once

#include "model/VLMediaRecords.h"

#include <QStringList>
#include <QVector>
#include <QWidget>

class QByteArray;
class QImage;
class QLabel;
class QPixmap;
class QPushButton;
class QScrollArea;

// Shows images one at a time, large, over the main window: the images of an
// activity (downloaded through the image loader and kept in the pixmap
// cache) or local image files (those picked for a new activity). Previous
// and next buttons, a close button, and for an activity's images a save
// button that writes the shown image as a JPEG file into a chosen folder.
// Images are decoded on the thread pool, bounded as the image loader bounds
// them; those of an activity whose images still upload come from the
// upload's own copies. The overlay host keeps one for the main window's
// lifetime.
class ImageBrowserWidget : public QWidget {
    Q_OBJECT

public:
    // The square in which an image is shown.
    static constexpr int kImageAreaSize = 640;

    explicit ImageBrowserWidget(QWidget* parent = nullptr);
    ~ImageBrowserWidget() override;

    void BrowseActivityImages(int activity_id, QVector<VLImage> images, int initial_image_index);
    void BrowseLocalImages(QStringList image_path_list, int initial_image_index);

    int current_image_index() const { return current_image_index_; }

signals:
    void CloseImageBrowser();

public slots:
    void OnDownloadImageRequestFinished();
    void OnCloseButtonClicked();
    void OnPreviousButtonClicked();
    void OnNextButtonClicked();
    void OnSaveButtonClicked();

private:
    QPushButton* NewButton(const char* name, const QString& icon, const QRect& geometry);
    int ImageCount() const;
    void ShowCurrentImage();
    void ShowPixmap(const QPixmap& pixmap);
    // Decodes the bytes (or the local file's) off the GUI thread and shows
    // the picture when the browser still shows `key` then; a remote image
    // also goes into the pixmap cache.
    void DecodeAndShow(const QString& key, const QByteArray& data, const QString& local_path);
    void OnDecoded(const QString& key, bool remote, const QImage& image);
    // What the shown image is known by: the address of an activity's image,
    // the path of a local one.
    QString CurrentKey() const;
    void ClearImage();
    // The address of the shown activity image as its record gives it; empty
    // in local mode or when nothing is shown.
    QString CurrentImageKey() const;
    // That address over https: what is fetched, cached and saved.
    QString CurrentImageAddress() const;

    QScrollArea* image_scroll_area_ = nullptr;
    QLabel* image_label_ = nullptr;
    QPushButton* close_button_ = nullptr;
    QPushButton* next_button_ = nullptr;
    QPushButton* previous_button_ = nullptr;
    QPushButton* save_button_ = nullptr;
    int activity_id_ = 0;
    QVector<VLImage> images_;
    QStringList image_path_list_;
    int current_image_index_ = 0;
};
