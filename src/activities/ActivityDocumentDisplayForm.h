#pragma once

#include "model/VLMediaRecords.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QRoundProgressBar;

// One attachment of an activity: the icon of its kind, its name and a
// download button. A download lands under the file's bare name in the
// user's documents folder, after asking before it replaces a file there;
// while it runs, a round progress indicator stands in the button's place.
// The downloader reports the outcome and feeds the download bar.
class ActivityDocumentDisplayForm : public QWidget {
    Q_OBJECT

public:
    ActivityDocumentDisplayForm(QWidget* parent, VLFile file);
    ~ActivityDocumentDisplayForm() override;

    QLabel* icon_label() const { return icon_label_; }
    QLabel* name_label() const { return name_label_; }
    QPushButton* download_button() const { return download_button_; }
    // Null unless a download runs.
    QRoundProgressBar* progress_bar() const { return progress_bar_; }
    QHBoxLayout* card_layout() const { return layout_; }

public slots:
    void OnDocumentDownloadPushButtonClicked();
    void OnDownloadProgress(qlonglong bytes_received, qlonglong bytes_total);
    void OnDownloadFileRequestFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* icon_label_ = nullptr;
    QLabel* name_label_ = nullptr;
    QPushButton* download_button_ = nullptr;
    QHBoxLayout* layout_ = nullptr;
    QRoundProgressBar* progress_bar_ = nullptr;
    VLFile file_;
};
