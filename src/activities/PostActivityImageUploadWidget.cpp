/*
 * Shows the picked images as tiles in a grid and, on request, turns them into upload records.
 * image_paths_ and items_ run in parallel: entry i of both belongs to the tile at row i / 3,
 * column i % 3. New paths are appended to both, while a deletion empties the grid and inserts the
 * remaining paths again, so later tiles move up a cell. A click on the add tile only emits
 * AddImages; new paths come in through AppendImagePaths.
 */
#include "activities/PostActivityImageUploadWidget.h"

#include "activities/ImageUploadItemWidget.h"
#include "common/SignalForwarder.h"
#include "common/constants/ResourcePaths.h"
#include "widgets/MessageBoxForm.h"

#include <QCryptographicHash>
#include <QFile>
#include <QGridLayout>
#include <QImageReader>
#include <QPushButton>

namespace {

// GridHeight has the same three columns built into its thresholds, so the two change together.
constexpr int kColumns = 3;

// Counts the add tile as a cell: two images and the add tile fill one row, five and the add tile
// fill two. Each further row adds 136 pixels, a 130 pixel row and the 6 pixel spacing, so three
// rows need 3 * 130 + 2 * 6 = 402.
int GridHeight(int image_count)
{
    if (image_count <= 2)
        return 130;
    if (image_count <= 5)
        return 266;
    return 402;
}

}  // namespace

PostActivityImageUploadWidget::PostActivityImageUploadWidget(const QStringList& image_paths, QWidget* parent)
    : QWidget(parent)
{
    setStyleSheet(QStringLiteral("background: transparent;"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    add_button_ = new QPushButton;
    add_button_->setObjectName(QStringLiteral("add_image_button_"));
    add_button_->setFixedSize(120, 120);
    add_button_->setCursor(Qt::PointingHandCursor);
    add_button_->setIconSize(QSize(22, 22));
    add_button_->setStyleSheet(
        QStringLiteral("QPushButton{background: #F5F5F5;border-radius: 8px;padding:49px;"
                       "color: #FFFFFF;image:url(") +
        kImgAddFile + QStringLiteral(");}QPushButton::hover{background: #D9D9D9;image:url(") +
        kImgAddFileHover + QStringLiteral(");}"));
    connect(add_button_, &QPushButton::clicked, this,
            &PostActivityImageUploadWidget::OnAddImageButtonClicked);

    layout_ = new QGridLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(6);
    InsertImageItems(image_paths);
}

void PostActivityImageUploadWidget::AppendImagePaths(const QStringList& image_paths)
{
    // The add tile sits in the cell that the first new image takes. With four images it is at row
    // 1, column 1, where the image with index 4 goes.
    layout_->removeWidget(add_button_);
    InsertImageItems(image_paths);
}

void PostActivityImageUploadWidget::SetLocked(bool locked)
{
    // Kept as well as applied, because InsertImageItems gives tiles made later the same state.
    locked_ = locked;
    add_button_->setEnabled(!locked);
    for (ImageUploadItemWidget* item : qAsConst(items_))
        item->delete_button()->setEnabled(!locked);
}

void PostActivityImageUploadWidget::InsertImageItems(const QStringList& image_paths)
{
    if (image_paths.isEmpty())
        return;
    image_paths_ += image_paths;
    const int n = image_paths_.size();
    // Only the new tail gets tiles. With four paths held and two added, n is 6 and i runs over 4
    // and 5, cells (1, 1) and (1, 2); the add tile then goes to (2, 0).
    for (int i = n - image_paths.size(); i < n; ++i) {
        auto* item = new ImageUploadItemWidget(image_paths_.at(i));
        connect(item, &ImageUploadItemWidget::DisplayImage, this,
                &PostActivityImageUploadWidget::OnDisplayImage);
        connect(item, &ImageUploadItemWidget::DeleteImage, this,
                &PostActivityImageUploadWidget::OnDeleteImage);
        item->delete_button()->setEnabled(!locked_);
        items_.append(item);
        layout_->addWidget(item, i / kColumns, i % kColumns, Qt::AlignCenter);
    }
    if (n != kMaxImages) {
        layout_->addWidget(add_button_, n / kColumns, n % kColumns, Qt::AlignLeft | Qt::AlignBottom);
        // Needed after a deletion from a full grid, where the add tile had been hidden.
        add_button_->show();
    } else {
        add_button_->hide();
    }
    setFixedHeight(GridHeight(n));
}

// Deletes the tiles immediately, so a tile whose signal is being handled must be out of items_
// beforehand. The add tile only leaves the layout, as InsertImageItems uses it again.
void PostActivityImageUploadWidget::ClearImageItems()
{
    for (ImageUploadItemWidget* item : qAsConst(items_)) {
        layout_->removeWidget(item);
        delete item;
    }
    layout_->removeWidget(add_button_);
    items_.clear();
    image_paths_.clear();
}

void PostActivityImageUploadWidget::OnAddImageButtonClicked()
{
    emit AddImages();
}

void PostActivityImageUploadWidget::OnDisplayImage()
{
    auto* item = qobject_cast<ImageUploadItemWidget*>(sender());
    if (!item)
        return;
    emit SignalForwarder::instance()->BrowseImages(image_paths_, image_paths_.indexOf(item->image_path()));
}

void PostActivityImageUploadWidget::OnDeleteImage()
{
    auto* item = qobject_cast<ImageUploadItemWidget*>(sender());
    if (!item)
        return;
    const int index = image_paths_.indexOf(item->image_path());
    if (index < 0)
        return;
    // A copy, because ClearImageItems empties image_paths_ before the rest is inserted again.
    QStringList remaining = image_paths_;
    remaining.removeAt(index);
    // The tile that asked goes once its click has returned.
    item->hide();
    items_.removeOne(item);
    layout_->removeWidget(item);
    item->deleteLater();
    ClearImageItems();
    InsertImageItems(remaining);
    // Emitted last, so a listener that reads image_paths() finds the image gone already.
    emit DeleteImage();
}

QVector<VLImage> PostActivityImageUploadWidget::CollectImages()
{
    QVector<VLImage> images;
    QVector<QByteArray> contents;
    for (int i = 0; i < image_paths_.size(); ++i) {
        QFile file(image_paths_.at(i));
        if (!file.open(QIODevice::ReadOnly)) {
            MessageBoxForm::PostToast(QStringLiteral("无法读取选中的图片，请重新选择"));
            return QVector<VLImage>();
        }
        // Read once, so the checksum, the resolution and the bytes kept for the upload all
        // describe the same content, even if the file changes later.
        const QByteArray bytes = file.readAll();
        // The size as the picture decodes, "0x0" for a file that does not.
        QImage picture;
        picture.loadFromData(bytes);
        VLImage image;
        image.sequence = i;
        image.checksum =
            QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
        image.resolution =
            QString::number(picture.width()) + QLatin1Char('x') + QString::number(picture.height());
        images.append(image);
        contents.append(bytes);
    }
    // Replaced only when every file was read: a failure leaves the bytes of the previous call in
    // place. Entry i belongs to the record with sequence i.
    image_data_ = contents;
    return images;
}
