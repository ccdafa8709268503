#include "VideoPlayerWidget.h"

#include "MpvGlWidget.h"
#include "MpvObject.h"
#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QTimer>

namespace {

// How long a close waits for the player's end report after the stop.
constexpr int kStopReportBoundMs = 1500;

QPushButton* NewClickable(QWidget* parent, const QRect& geometry, int icon_size)
{
    auto* button = new QPushButton(parent);
    button->setGeometry(geometry);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(icon_size, icon_size));
    // Only the icon shows, over the picture.
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

VideoPlayerWidget::VideoPlayerWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VideoPlayerWidget"));
    setFixedSize(808, 616);
    setStyleSheet(QStringLiteral("background: transparent;"));

    // The player before its widget comes into this one, so that the player,
    // which deletes the widget, goes first.
    mpv_object_ = new MpvObject(this, QString());
    QWidget* video_widget = mpv_object_->mpvWidget();
    video_widget->setParent(this);
    video_widget->setGeometry(20, 20, 768, 576);
    video_widget->setStyleSheet(QStringLiteral("background: black"));
    played_file_ = std::make_unique<PlayedFile>(mpv_object_);

    play_area_button_ = NewClickable(this, QRect(20, 20, 768, 544), 64);
    play_area_button_->setObjectName(QStringLiteral("play_area_button_"));
    BuildControlBar();
    close_button_ = NewClickable(this, QRect(768, 0, 40, 40), 40);
    close_button_->setObjectName(QStringLiteral("close_button_"));
    close_button_->setIcon(QIcon(kImgCloseVideo));

    connect(mpv_object_, &MpvObject::playLengthChanged, this, &VideoPlayerWidget::OnDurationChanged);
    connect(mpv_object_, &MpvObject::playTimeChanged, this, &VideoPlayerWidget::OnPositionChanged);
    connect(mpv_object_, &MpvObject::pausedChanged, this, &VideoPlayerWidget::OnVideoPlayPausedChanged);
    connect(mpv_object_, &MpvObject::playbackStarted, this, [this] { played_file_->Loaded(); });
    connect(mpv_object_, &MpvObject::playbackFinished, this, &VideoPlayerWidget::OnVideoPlayStopped);
    connect(play_area_button_, &QPushButton::clicked, this, &VideoPlayerWidget::OnPlayButtonClicked);
    connect(play_button_, &QPushButton::clicked, this, &VideoPlayerWidget::OnPlayButtonClicked);
    connect(close_button_, &QPushButton::clicked, this, &VideoPlayerWidget::OnCloseButtonClicked);
    connect(progress_slider_, &QSlider::sliderPressed, this, &VideoPlayerWidget::OnSliderPressed);
    connect(progress_slider_, &QSlider::sliderMoved, this, &VideoPlayerWidget::OnSliderMoved);
}

VideoPlayerWidget::~VideoPlayerWidget() = default;

void VideoPlayerWidget::BuildControlBar()
{
    play_control_container_ = new QWidget(this);
    play_control_container_->setObjectName(QStringLiteral("play_control_container_"));
    play_control_container_->setGeometry(20, 564, 768, 32);
    play_control_container_->setStyleSheet(kPlayControlBarStyle);

    play_button_ = NewClickable(play_control_container_, QRect(0, 4, 24, 24), 24);
    play_button_->setObjectName(QStringLiteral("play_button_"));
    play_button_->setCheckable(true);
    play_button_->setChecked(true);
    QIcon icon;
    icon.addFile(kImgPlaySmall, QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(kImgPauseSmall, QSize(), QIcon::Normal, QIcon::On);
    play_button_->setIcon(icon);

    progress_slider_ = new QSlider(Qt::Horizontal, play_control_container_);
    progress_slider_->setObjectName(QStringLiteral("progress_slider_"));
    progress_slider_->setGeometry(24, 6, 612, 20);
    progress_slider_->setCursor(Qt::PointingHandCursor);
    progress_slider_->setStyleSheet(kVideoProgressSliderStyle);

    time_label_ = new QLabel(QStringLiteral("00:00/00:00"), play_control_container_);
    time_label_->setObjectName(QStringLiteral("time_label_"));
    time_label_->setGeometry(652, 4, 110, 24);
    time_label_->setMaximumWidth(110);
    time_label_->setStyleSheet(QStringLiteral("font-family: ") + kUiFontFamily +
                               QStringLiteral(";font-size: 12px;color: #FFFFFF;"));

    progress_ = std::make_unique<PlayProgress>(progress_slider_, time_label_);
}

void VideoPlayerWidget::OpenSource()
{
    played_file_->Open(source_type, source_type == 0 ? QUrl(video.url, QUrl::TolerantMode) : local_file_url);
}

void VideoPlayerWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window restored by the window system shows it again; the video goes on.
    if (event->spontaneous())
        return;
    OpenSource();
    mpv_object_->setPaused(false);
    progress_slider_->setValue(0);
}

void VideoPlayerWidget::OnPositionChanged(double positon)
{
    progress_->ShowPosition(positon);
}

void VideoPlayerWidget::OnDurationChanged(double duration)
{
    progress_->ShowDuration(duration);
}

void VideoPlayerWidget::OnVideoPlayStopped()
{
    const PlayedFile::End end = played_file_->Ended();
    if (end == PlayedFile::End::Replaced)
        return;
    if (is_closing_) {
        is_closing_ = false;
        // The overlay host deletes this widget while handling the signal.
        emit CloseVideoPlayer();
        return;
    }
    if (end == PlayedFile::End::Finished)
        played_file_->OpenPausedAtStart();
    else  // a file that could not be loaded is not retried until the user asks
        mpv_object_->setPaused(true);
}

void VideoPlayerWidget::OnVideoPlayPausedChanged(bool isPaused)
{
    play_area_button_->setIcon(isPaused ? QIcon(kImgPlay) : QIcon());
    play_button_->setChecked(!isPaused);
}

void VideoPlayerWidget::OnSliderMoved(int position)
{
    mpv_object_->setTime(PlayProgress::SeekTarget(*mpv_object_, position));
}

void VideoPlayerWidget::OnSliderPressed()
{
    mpv_object_->setTime(PlayProgress::SeekTarget(*mpv_object_, progress_slider_->value()));
}

void VideoPlayerWidget::OnPlayButtonClicked()
{
    if (!played_file_->IsOpen()) {
        // Nothing loaded (the file could not be loaded before): try again.
        OpenSource();
        mpv_object_->setPaused(false);
        return;
    }
    const bool paused = mpv_object_->getMpvPropertyVariant(QStringLiteral("pause")).toBool();
    mpv_object_->setPaused(!paused);
}

void VideoPlayerWidget::OnCloseButtonClicked()
{
    is_closing_ = true;
    if (played_file_->IsOpen()) {
        // The end report of the stop closes the player. A stop that reaches
        // mpv before it has begun the file it was handed ends nothing, and
        // no report comes: the player closes after a bound all the same.
        mpv_object_->stop();
        QTimer::singleShot(kStopReportBoundMs, this, [this] {
            if (!is_closing_)
                return;
            is_closing_ = false;
            emit CloseVideoPlayer();
        });
        return;
    }
    // Nothing plays, so no end report will come.
    is_closing_ = false;
    emit CloseVideoPlayer();
}
