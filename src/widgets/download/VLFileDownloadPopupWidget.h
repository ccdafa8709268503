#pragma once

#include "model/VLMediaRecords.h"

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QPushButton;
class VLFileInfoWidget;

// The white bar a circle page shows after a finished download: one card per
// downloaded file, as many as fit (the newest leftmost), and a button that
// opens the documents folder. Deletes itself when closed.
class VLFileDownloadPopupWidget : public QWidget {
    Q_OBJECT

public:
    explicit VLFileDownloadPopupWidget(QWidget* parent = nullptr);
    ~VLFileDownloadPopupWidget() override;

    void AddFileInfoWidget(VLFile file, QString download_path);

    // Newest first.
    const QList<VLFileInfoWidget*>& file_info_widgets() const { return file_info_widget_list_; }

public slots:
    void OnOpenDownloadDirButtonClicked();
    void OnCloseButtonClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void RemoveOldest();

    QPushButton* open_download_dir_button_ = nullptr;
    QPushButton* close_button_ = nullptr;
    QList<VLFileInfoWidget*> file_info_widget_list_;
    int max_file_info_widget_count_ = 0;
    QHBoxLayout* layout_ = nullptr;
};
