/*
 * Lays pictures out as a grid of square buttons whose side follows the main window's width, not
 * the widget's own. The constructor settles columns and rows once and builds a button for each
 * image. `cell_size_` holds the size last applied; a resize that yields another one resizes the
 * buttons and sets their icons again. An image's index in `images_` is also its button's id and
 * gives its place in the grid, so a click leads straight back to the image.
 */
#include "activities/ActivityImageWidget.h"

#include "activities/ActivityAddresses.h"
#include "activities/ActivityImageUploadWorkManager.h"
#include "common/SignalForwarder.h"
#include "common/constants/ResourcePaths.h"
#include "widgets/PaintedLooks.h"
#include "widgets/WidgetAccessHelper.h"
#include "widgets/image/ImageLoader.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QPixmap>
#include <QPushButton>

namespace {

constexpr int kLeftMargin = 144;
constexpr int kSpacing = 8;
constexpr int kThumbnailSide = 160;

}  // namespace

int MainWindowWidth(const QWidget* widget)
{
    if (const QWidget* main_form = WidgetAccessHelper::instance()->GetMainForm())
        return main_form->width();
    return widget->window()->width();
}

int ActivityImageWidget::CellSide(int main_window_width)
{
    // Both branches meet at 1448, where (1448 - 968) / 3 is 160. A width of 1208 gives 80, and
    // from 968 down the side is 0 instead of negative.
    return main_window_width >= 1448 ? kThumbnailSide : qMax(0, (main_window_width - 968) / 3);
}

ActivityImageWidget::ActivityImageWidget(int activity_id, const QVector<VLImage>& images, QWidget* parent)
    : QWidget(parent), images_(images), activity_id_(activity_id)
{
    setObjectName(QStringLiteral("ActivityImageWidget"));
    layout_ = new QGridLayout(this);
    layout_->setContentsMargins(kLeftMargin, 0, 0, 0);
    layout_->setSpacing(kSpacing);
    button_group_ = new QButtonGroup(this);

    // Five images make (5 + 2) / 3 = 2 rows. Two images make one row and a `columns_` of 2, so no
    // width is reserved for a third column.
    const int columns = images_.size() == 4 ? 2 : 3;
    columns_ = qMin(columns, images_.size());
    rows_ = (images_.size() + columns - 1) / columns;
    cell_size_ = CurrentCellSize();
    for (int i = 0; i < images_.size(); ++i) {
        auto* button = new PictureButton(this);
        button->setObjectName(QStringLiteral("image_button_"));
        button->setFixedSize(cell_size_);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(cell_size_);
        // Comes after the size is fixed, because the placeholder is made in the button's size.
        SetButtonIcon(button, images_.at(i));
        button_group_->addButton(button, i);
        layout_->addWidget(button, i / columns, i % columns, Qt::AlignCenter);
    }
    for (int row = 0; row < rows_; ++row)
        layout_->setRowMinimumHeight(row, cell_size_.height());
    for (int column = 0; column < columns_; ++column)
        layout_->setColumnMinimumWidth(column, cell_size_.width());
    // A grid laid into a wider space keeps its cells together at the left.
    layout_->setColumnStretch(columns_, 1);
    FixWidgetSize();
    connect(button_group_, &QButtonGroup::idClicked, this, &ActivityImageWidget::OnImageButtonClicked);
}

ActivityImageWidget::~ActivityImageWidget() = default;

QPushButton* ActivityImageWidget::image_button(int index) const
{
    return qobject_cast<QPushButton*>(button_group_->button(index));
}

QSize ActivityImageWidget::CurrentCellSize() const
{
    const int side = CellSide(MainWindowWidth(this));
    return QSize(side, side);
}

void ActivityImageWidget::SetButtonIcon(QPushButton* button, const VLImage& image)
{
    // While the activity's images still upload, the icon is the picture kept
    // from the user's own file.
    ActivityImageUploadWorkManager* uploads = ActivityImageUploadWorkManager::instance();
    if (uploads->ContainsWork(activity_id_)) {
        button->setIcon(
            QIcon(uploads->GetLocalImage(image.url_qc + ActivityImageUploadWorkManager::ThumbnailSuffix())));
        return;
    }
    // The placeholder stands until the storage's thumbnail has come.
    button->setIcon(SharedIcon(kImgPlaceholder, button->size()));
    // The size asked for does not depend on the cell's, so a resize repeats the same request.
    ImageLoader::instance()->LoadButtonIcon(button, activity_address::Secure(image.url_qc), false,
                                            QSize(kThumbnailSide, kThumbnailSide));
}

void ActivityImageWidget::FixWidgetSize()
{
    // Three columns of 160 give 480 + 16 + 144 = 640, two rows 320 + 8 = 328. The width is only a
    // minimum, so a layout may stretch the widget; the height is exact, as the card adds it to its
    // own.
    const int width = cell_size_.width() * columns_ + (columns_ - 1) * kSpacing + kLeftMargin;
    const int height = cell_size_.height() * rows_ + (rows_ - 1) * kSpacing;
    setMinimumWidth(width);
    setFixedHeight(height);
}

void ActivityImageWidget::OnImageButtonClicked(int index)
{
    emit SignalForwarder::instance()->BrowseImages(activity_id_, images_, index);
}

void ActivityImageWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize cell = CurrentCellSize();
    if (cell == cell_size_)
        return;
    // Stored before the changes below: fixing the height can resize this widget again, and that
    // event then finds the cell size unchanged and returns.
    cell_size_ = cell;
    for (int i = 0; i < images_.size(); ++i) {
        QPushButton* button = image_button(i);
        button->setFixedSize(cell_size_);
        button->setIconSize(cell_size_);
        SetButtonIcon(button, images_.at(i));
    }
    for (int row = 0; row < rows_; ++row)
        layout_->setRowMinimumHeight(row, cell_size_.height());
    for (int column = 0; column < columns_; ++column)
        layout_->setColumnMinimumWidth(column, cell_size_.width());
    // The card watches for this change of height and then sums its parts anew.
    FixWidgetSize();
}
