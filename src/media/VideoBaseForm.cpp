/*
 * Builds a video surface around one mpv player and turns the player's reports into slider moves,
 * time text and signals. Showing the form opens the source and sets play or pause; the start
 * report then marks the file as loaded and carries out a pending seek. An end report first goes
 * through the file bookkeeping, which decides whether the video is rewound. The owner's settings
 * are read at show time, so they have to be in place before it.
 */
#include "VideoBaseForm.h"

#include "MpvGlWidget.h"
#include "MpvObject.h"
#include "common/Logging.h"
#include "common/constants/AppConstants.h"
#include "widgets/StyledBackground.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSlider>
#include <QVBoxLayout>

VideoBaseForm::VideoBaseForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VideoBaseForm"));
    setStyleSheet(QStringLiteral("#VideoBaseForm{background: #000000;}"));

    mpv_object_ = new MpvObject(this, QString());
    connect(mpv_object_, &MpvObject::playLengthChanged, this, &VideoBaseForm::OnDurationChanged);
    connect(mpv_object_, &MpvObject::playTimeChanged, this, &VideoBaseForm::OnPositionChanged);
    connect(mpv_object_, &MpvObject::pausedChanged, this, &VideoBaseForm::OnVideoPlayPausedChanged);
    connect(mpv_object_, &MpvObject::playbackStarted, this, &VideoBaseForm::OnPlaybackStarted);
    connect(mpv_object_, &MpvObject::playbackFinished, this, &VideoBaseForm::OnVideoPlayStopped);
    played_file_ = std::make_unique<PlayedFile>(mpv_object_);
    QWidget* video_widget = mpv_object_->mpvWidget();
    video_widget->setStyleSheet(QStringLiteral("background: black"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch();
    layout->addWidget(video_widget, 0, Qt::AlignHCenter);
    layout->addStretch();

    // Over the picture, under the control bar; keys go to the window.
    play_area_button_ = new QPushButton(this);
    play_area_button_->setObjectName(QStringLiteral("play_area_button_"));
    play_area_button_->setCursor(Qt::PointingHandCursor);
    play_area_button_->setFocusPolicy(Qt::NoFocus);
    // No border either: a button with only a background sheet draws its
    // native bevel over the picture.
    play_area_button_->setStyleSheet(QStringLiteral("background: transparent;border:0px;"));
    connect(play_area_button_, &QPushButton::clicked, this, &VideoBaseForm::OnScreenClicked);

    // Built after the click area, because a later child lies above its earlier siblings: the
    // slider gets its own mouse presses instead of the transparent button.
    BuildControlBar();
}

VideoBaseForm::~VideoBaseForm() = default;

void VideoBaseForm::BuildControlBar()
{
    progress_slider_ = new QSlider(Qt::Horizontal);
    progress_slider_->setObjectName(QStringLiteral("progress_slider_"));
    progress_slider_->setFixedHeight(20);
    progress_slider_->setCursor(Qt::PointingHandCursor);
    progress_slider_->setStyleSheet(kVideoProgressSliderStyle);
    // While the handle is not held down, setValue raises neither of these signals, so showing a
    // position report does not turn into a seek.
    connect(progress_slider_, &QSlider::sliderPressed, this, &VideoBaseForm::OnSliderPressed);
    connect(progress_slider_, &QSlider::sliderMoved, this, &VideoBaseForm::OnSliderMoved);

    time_label_ = new QLabel(QStringLiteral("00:00/00:00"));
    time_label_->setObjectName(QStringLiteral("time_label_"));
    time_label_->setFixedHeight(19);
    time_label_->setMaximumWidth(110);
    time_label_->setStyleSheet(QStringLiteral("font-family: ") + kUiFontFamily +
                               QStringLiteral(";font-size: 14px;color: #FFFFFF;"));

    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(24);
    layout->addWidget(progress_slider_);
    layout->addSpacing(16);
    layout->addWidget(time_label_);
    layout->addSpacing(24);

    play_control_container_ = new QWidget(this);
    play_control_container_->setObjectName(QStringLiteral("play_control_container_"));
    play_control_container_->setFixedHeight(32);
    play_control_container_->setStyleSheet(kPlayControlBarStyle);
    // The slider and the label were created without a parent; setLayout makes them children of the
    // container, which owns them from then on.
    play_control_container_->setLayout(layout);

    progress_ = std::make_unique<PlayProgress>(progress_slider_, time_label_);
}

void VideoBaseForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window restored by the window system shows it again; the video goes on.
    if (event->spontaneous())
        return;
    // Only noted here, since the seek waits for the start report. With current_position at 42 the
    // first show starts at 42 s, and a later show starts at 0 whatever the slider said last.
    start_position_ = shown_before_ ? 0 : current_position;
    shown_before_ = true;
    played_file_->Open(source_type, url);
    mpv_object_->setPaused(!auto_play);
}

void VideoBaseForm::OnPlaybackStarted()
{
    // From here on the end of this file counts as finished; without this call it would be taken
    // for a failed load and not rewound.
    played_file_->Loaded();
    if (start_position_ > 0) {
        mpv_object_->setTime(start_position_);
        // Used up once, because the file reopened after the end also reports a start and would
        // otherwise jump back here instead of staying at 0.
        start_position_ = 0;
    }
}

void VideoBaseForm::resizeEvent(QResizeEvent* event)
{
    if (!mpv_object_ || !mpv_object_->mpvWidget())
        return;
    const QSize size = event->size();
    qCDebug(lcMedia) << this << "size();" << size;
    mpv_object_->mpvWidget()->setFixedSize(size);
    play_area_button_->setFixedSize(size);
    // The click area and the bar are not in the layout, so they are sized and placed by hand. A
    // form 540 high puts the 32 high bar at y = 508.
    play_control_container_->move(0, size.height() - play_control_container_->height());
    play_control_container_->setFixedWidth(size.width());
}

void VideoBaseForm::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}

void VideoBaseForm::OnDurationChanged(double duration)
{
    progress_->ShowDuration(duration);
}

void VideoBaseForm::OnPositionChanged(double time)
{
    // The value is read back from the slider, so it is rounded and kept within the slider's range:
    // 12.6 s is stored as 13 in a longer video. A negative report leaves the last position alone.
    if (progress_->ShowPosition(time))
        current_position = progress_slider_->value();
}

void VideoBaseForm::OnSliderPressed()
{
    mpv_object_->setTime(PlayProgress::SeekTarget(*mpv_object_, progress_slider_->value()));
}

void VideoBaseForm::OnSliderMoved(int position)
{
    qCDebug(lcMedia) << "VideoBaseForm::OnSliderMoved" << position;
    // Stored before the signal goes out, so a directly connected receiver that reads
    // current_position gets the dragged value. Only the seek is capped to the play length.
    current_position = position;
    mpv_object_->setTime(PlayProgress::SeekTarget(*mpv_object_, position));
    emit VideoProgressMoved(position);
}

void VideoBaseForm::OnScreenClicked()
{
    qCDebug(lcMedia) << "VideoBaseForm::OnScreenClicked";
    emit VideoScreenClicked();
}

void VideoBaseForm::OnVideoPlayPausedChanged(bool isPaused)
{
    emit VideoPlayStateChanged(isPaused);
}

void VideoBaseForm::OnVideoPlayStopped()
{
    // Called ahead of the visibility test because each end report has to be counted, even on a
    // hidden form; a skipped one would make a later end look like that of a replaced file.
    const PlayedFile::End end = played_file_->Ended();
    // A replaced file says nothing about the one that plays now, and a
    // hidden form opens its video again when it is shown.
    if (end == PlayedFile::End::Replaced || !isVisible())
        return;
    if (end == PlayedFile::End::FailedToLoad) {
        // Not retried: it would fail again.
        mpv_object_->setPaused(true);
        return;
    }
    // Ended has set the count of open files to 0, so the reopened file is the only one counted.
    // The signal follows the rewind, so what a receiver does to the player comes after the pause.
    played_file_->OpenPausedAtStart();
    emit VideoFinished();
}
