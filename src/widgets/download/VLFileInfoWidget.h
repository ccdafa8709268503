#pragma once

#include "model/VLMediaRecords.h"
#include "widgets/list/ListFormCustomWidget.h"

class QLabel;

// The card of one finished download: the file's kind icon and name. A click
// opens the downloaded file.
class VLFileInfoWidget : public ListFormCustomWidget {
    Q_OBJECT

public:
    VLFileInfoWidget(const VLFile& file, const QString& download_path, QWidget* parent = nullptr);
    ~VLFileInfoWidget() override;

    const VLFile& file() const { return file_; }
    QString download_path() const { return download_path_; }

public slots:
    void click();

private:
    QLabel* icon_label_ = nullptr;
    QLabel* name_label_ = nullptr;
    VLFile file_;
    QString download_path_;
};
