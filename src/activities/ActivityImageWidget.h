#pragma once

#include "model/VLMediaRecords.h"

#include <QSize>
#include <QVector>
#include <QWidget>

class QButtonGroup;
class QGridLayout;
class QPushButton;

// The images of an activity as a grid of square thumbnails, 144 px in from
// the card's left edge: two columns for four images, three otherwise. The
// cells follow the main window's width (160 px from a width of 1448 on). A
// click opens the image browser on all images, starting at the clicked one.
// The thumbnails are asked for when the grid is made; until they come every
// cell shows the one shared placeholder.
class ActivityImageWidget : public QWidget {
    Q_OBJECT

public:
    ActivityImageWidget(int activity_id, const QVector<VLImage>& images, QWidget* parent = nullptr);
    ~ActivityImageWidget() override;

    // The side of a cell for a main window of that width.
    static int CellSide(int main_window_width);

    QSize cell_size() const { return cell_size_; }
    int column_count() const { return columns_; }
    int row_count() const { return rows_; }
    QPushButton* image_button(int index) const;

public slots:
    void OnImageButtonClicked(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QSize CurrentCellSize() const;
    void SetButtonIcon(QPushButton* button, const VLImage& image);
    void FixWidgetSize();

    QButtonGroup* button_group_ = nullptr;
    QGridLayout* layout_ = nullptr;
    QVector<VLImage> images_;
    int activity_id_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    QSize cell_size_;
};

// The width of the main window the cards are laid out for: the main window
// once it exists, else the window that holds the widget.
int MainWindowWidth(const QWidget* widget);
