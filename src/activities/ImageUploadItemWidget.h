#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// One picked image of the composer's grid: the picture cut to a 120 x 120
// square, a click on it to view it, and a small delete button at its top
// right corner.
class ImageUploadItemWidget : public QWidget {
    Q_OBJECT

public:
    explicit ImageUploadItemWidget(const QString& image_path, QWidget* parent = nullptr);

    const QString& image_path() const { return image_path_; }
    QLabel* picture_label() const { return picture_label_; }
    QPushButton* display_button() const { return display_button_; }
    QPushButton* delete_button() const { return delete_button_; }

signals:
    void DisplayImage();
    void DeleteImage();

public slots:
    void OnImageDisplayButtonClicked();
    void OnImageDeleteButtonClicked();

private:
    QLabel* picture_label_ = nullptr;
    QPushButton* display_button_ = nullptr;
    QPushButton* delete_button_ = nullptr;
    QString image_path_;
};
