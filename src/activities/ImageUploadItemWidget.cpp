/*
 * Stacks a picture, a transparent button over it and a delete button in one tile of fixed size,
 * and turns the two clicks into signals. The tile does not remove itself on DeleteImage; that is
 * left to the receiver.
 */
#include "activities/ImageUploadItemWidget.h"

#include "common/constants/ResourcePaths.h"
#include "common/constants/StyleSheets.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

constexpr int kPictureSide = 120;

}  // namespace

ImageUploadItemWidget::ImageUploadItemWidget(const QString& image_path, QWidget* parent)
    : QWidget(parent), image_path_(image_path)
{
    setFixedSize(130, 130);

    picture_label_ = new QLabel(this);
    picture_label_->setObjectName(QStringLiteral("picture_label_"));
    // The picture starts 10 below the top and ends 10 before the right edge of the 130 wide tile,
    // so the 20 x 20 delete button at (110, 0) hangs half over its corner.
    picture_label_->setGeometry(0, 10, kPictureSide, kPictureSide);
    picture_label_->setAlignment(Qt::AlignCenter);
    const QPixmap picture(image_path_);
    if (!picture.isNull()) {
        // Scaled to cover the square: a 400 x 200 picture becomes 240 x 120, and the centred label
        // shows its middle 120.
        picture_label_->setPixmap(picture.scaled(kPictureSide, kPictureSide, Qt::KeepAspectRatioByExpanding,
                                                 Qt::SmoothTransformation));
    }

    display_button_ = new QPushButton(this);
    display_button_->setObjectName(QStringLiteral("display_button_"));
    display_button_->setGeometry(0, 10, kPictureSide, kPictureSide);
    display_button_->setCursor(Qt::PointingHandCursor);
    display_button_->setFocusPolicy(Qt::NoFocus);
    display_button_->setStyleSheet(kTransparentButtonStyle);
    connect(display_button_, &QPushButton::clicked, this,
            &ImageUploadItemWidget::OnImageDisplayButtonClicked);

    delete_button_ = new QPushButton(this);
    delete_button_->setObjectName(QStringLiteral("delete_button_"));
    delete_button_->setGeometry(110, 0, 20, 20);
    delete_button_->setCursor(Qt::PointingHandCursor);
    delete_button_->setFocusPolicy(Qt::NoFocus);
    delete_button_->setStyleSheet(kTransparentButtonStyle);
    delete_button_->setIcon(QIcon(kImgCloseVideo));
    delete_button_->setIconSize(QSize(20, 20));
    // The two buttons overlap at the corner, where the delete button has to get the click.
    delete_button_->raise();
    connect(delete_button_, &QPushButton::clicked, this, &ImageUploadItemWidget::OnImageDeleteButtonClicked);
}

void ImageUploadItemWidget::OnImageDisplayButtonClicked()
{
    emit DisplayImage();
}

void ImageUploadItemWidget::OnImageDeleteButtonClicked()
{
    emit DeleteImage();
}
