/*
 * Covers a thumbnail with a play button and passes the video record on through PlayVideo when it
 * is clicked; nothing is played here.
 */
#include "activities/ActivityVideoWidget.h"

#include "activities/ActivityAddresses.h"
#include "common/SignalForwarder.h"
#include "common/constants/ResourcePaths.h"
#include "widgets/PaintedLooks.h"
#include "widgets/image/ImageLoader.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

// The record is taken by value and moved into video_, so the body must read video_ and not the
// emptied parameter.
ActivityVideoWidget::ActivityVideoWidget(QWidget* parent, VLMultimedia video)
    : QWidget(parent), video_(std::move(video))
{
    setObjectName(QStringLiteral("ActivityVideoWidget"));
    setFixedSize(320, 240);

    thumbnail_label_ = new QLabel(this);
    thumbnail_label_->setObjectName(QStringLiteral("thumbnail_label_"));
    thumbnail_label_->setGeometry(0, 0, 320, 240);
    thumbnail_label_->setAlignment(Qt::AlignCenter);
    // Shows wherever the picture does not fill the label.
    SetBackgroundColour(thumbnail_label_, Qt::black);
    ImageLoader::instance()->LoadScaledImage(thumbnail_label_, activity_address::VideoFrame(video_));

    // Created after the thumbnail and therefore stacked above it.
    play_button_ = new PictureButton(this);
    play_button_->setObjectName(QStringLiteral("play_button_"));
    // Centred: (320 - 64) / 2 = 128 and (240 - 64) / 2 = 88.
    play_button_->setGeometry(128, 88, 64, 64);
    play_button_->setCursor(Qt::PointingHandCursor);
    play_button_->setIcon(SharedIcon(kImgPlay));
    play_button_->setIconSize(play_button_->size());
    connect(play_button_, &QPushButton::clicked, this, &ActivityVideoWidget::OnPlayButtonClicked);
}

ActivityVideoWidget::~ActivityVideoWidget() = default;

void ActivityVideoWidget::OnPlayButtonClicked()
{
    emit SignalForwarder::instance()->PlayVideo(video_);
}
