/*
 * Fills a window with one VideoBaseForm, passes its pause and click reports upwards and turns keys
 * into signals of the same kind. Source, play state and start position are handed over in the
 * constructor, before the first show opens the video. The exit tip is separate: it is shown on
 * request, placed for the current size and hidden by a timer.
 */
#include "VideoFullScreenForm.h"

#include "FullScreenOverlay.h"
#include "VideoBaseForm.h"
#include "common/Logging.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>

namespace {
constexpr int kTipMs = 2000;
}  // namespace

// The tip label is a child of the tip box, yet both are members. Members are destroyed in reverse
// order of declaration, so the label goes first and leaves the box's child list; with the
// declarations swapped, the box would delete a member.
VideoFullScreenForm::VideoFullScreenForm(int source_type, const QUrl& url, bool is_playing, int position,
                                         QWidget* parent)
    : FullScreenForm(parent), exit_tip_label_(&exit_tip_box_)
{
    setObjectName(QStringLiteral("VideoFullScreenForm"));
    setStyleSheet(QStringLiteral("#VideoFullScreenForm{background: transparent;}"));

    video_base_form_ = new VideoBaseForm;
    video_base_form_->setMinimumSize(720, 540);
    video_base_form_->source_type = source_type;
    video_base_form_->url = url;
    video_base_form_->auto_play = is_playing;
    // An explicit hide lasts: the bar stays hidden when its parent is shown later.
    video_base_form_->play_control_container_->hide();
    video_base_form_->current_position = position;
    connect(video_base_form_, &VideoBaseForm::VideoPlayStateChanged, this,
            &VideoFullScreenForm::OnVideoPlayStateChanged);
    connect(video_base_form_, &VideoBaseForm::VideoScreenClicked, this,
            &VideoFullScreenForm::OnVideoScreenClicked);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(video_base_form_);
}

VideoFullScreenForm::~VideoFullScreenForm() = default;

void VideoFullScreenForm::ShowTip()
{
    AttachOverlay(&exit_tip_box_, &exit_tip_label_, this);
    exit_tip_label_.setText(QStringLiteral("ESC退出全屏"));
    exit_tip_label_.setAlignment(Qt::AlignCenter);
    // Set before the placement, which does nothing while the flag is false.
    tip_shown_ = true;
    LayOutOverlays();
    exit_tip_box_.show();
    exit_tip_box_.raise();
    QTimer::singleShot(kTipMs, this, &VideoFullScreenForm::TipHide);
}

void VideoFullScreenForm::LayOutOverlays()
{
    if (tip_shown_)
        PlaceOverlay(&exit_tip_box_, &exit_tip_label_, ExitTipPlacement(size()));
}

void VideoFullScreenForm::TipHide()
{
    tip_shown_ = false;
    exit_tip_box_.hide();
}

void VideoFullScreenForm::OnVideoPlayStateChanged(bool is_paused)
{
    qCDebug(lcMedia) << "Fullscreen video isPaused: " << is_paused;
    emit VideoPlayStateChanged(is_paused);
}

void VideoFullScreenForm::OnVideoScreenClicked()
{
    emit VideoScreenClicked();
}

void VideoFullScreenForm::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The road of a click on the picture.
            emit video_base_form_->VideoScreenClicked();
            break;
        case Qt::Key_Escape:
            emit TryCloseMainFullScreenForm();
            break;
        // The base handler is not called, so the event stays accepted and other keys do not travel
        // on to a parent widget.
        default:
            break;
    }
}

void VideoFullScreenForm::resizeEvent(QResizeEvent* event)
{
    qCDebug(lcMedia) << "void resizeEvent(QResizeEvent *event)" << event->size();
    FullScreenForm::resizeEvent(event);
}
