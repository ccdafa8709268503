/*
 * Runs one embedded video player with its control bar and keeps muted full-screen copies of it in
 * step. Clicks on the play button, the video and the copies all end in one slot that pauses or
 * resumes every player. The embedded player's own reports come back to set the button and
 * is_playing_, while its seeks and its end are passed on to copies. A copy starts from the
 * embedded player's url, state and position, so the source must be set before the first one is
 * opened. Returning to live stops and closes the players and forms, then tells the listeners.
 */
#include "ReportVideoPlayerWidget.h"

#include "FullScreenForm.h"
#include "MpvObject.h"
#include "VideoBaseForm.h"
#include "VideoFullScreenForm.h"
#include "common/Logging.h"
#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "common/constants/UiTexts.h"
#include "widgets/WidgetAccessHelper.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Audience copies go to the first two screens only.
constexpr int kMaxCopyScreens = 2;

// Looked up at each call and not kept, so a main window that has moved since the last call is
// followed.
int PresenterScreenIndex()
{
    return ScreenIndexOf(WidgetAccessHelper::instance()->GetMainForm());
}

}  // namespace

ReportVideoPlayerWidget::ReportVideoPlayerWidget(QWidget* parent) : QWidget(parent)
{
    // Closing the widget deletes it, so a pointer kept elsewhere must not be used after a close.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ReportVideoPlayerWidget"));
    // The selector names this object alone, so the transparent background does not cascade to the
    // children; it must match the object name set above.
    setStyleSheet(QStringLiteral("#ReportVideoPlayerWidget{background: transparent;}"));

    video_base_form_ = new VideoBaseForm;
    connect(video_base_form_, &VideoBaseForm::VideoPlayStateChanged, this,
            &ReportVideoPlayerWidget::OnVideoPlayStateChanged);
    connect(video_base_form_, &VideoBaseForm::VideoScreenClicked, this,
            &ReportVideoPlayerWidget::OnVideoScreenClicked);
    connect(video_base_form_, &VideoBaseForm::VideoProgressMoved, this,
            &ReportVideoPlayerWidget::OnVideoProgressMoved);
    connect(video_base_form_, &VideoBaseForm::VideoFinished, this, &ReportVideoPlayerWidget::OnVideoFinished);
    auto* video_layout = new QVBoxLayout;
    video_layout->setContentsMargins(0, 0, 0, 0);
    video_layout->setSpacing(0);
    video_layout->addWidget(video_base_form_);
    video_area_widget_ = new QWidget;
    video_area_widget_->setObjectName(QStringLiteral("video_area_widget_"));
    // Setting the layout also makes the video form a child of this widget, which then owns it.
    video_area_widget_->setLayout(video_layout);

    BuildControlBar();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(video_area_widget_);
    layout->addWidget(control_bar_widget_);
}

ReportVideoPlayerWidget::~ReportVideoPlayerWidget() = default;

void ReportVideoPlayerWidget::BuildControlBar()
{
    clock_label_ = new QLabel;
    clock_label_->setObjectName(QStringLiteral("clock_label_"));
    clock_label_->setFixedWidth(92);
    clock_label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    clock_label_->setStyleSheet(QStringLiteral("font-family: ") + kUiFontFamily +
                                QStringLiteral(";font-size: 22px;color: #999999;"));

    play_button_ = new QPushButton;
    play_button_->setObjectName(QStringLiteral("play_button_"));
    play_button_->setFixedSize(36, 36);
    play_button_->setCursor(Qt::PointingHandCursor);
    play_button_->setFocusPolicy(Qt::NoFocus);
    play_button_->setCheckable(true);
    // Checked means playing and shows the pause picture. The button starts checked although
    // is_playing_ starts false; the player's first state report brings the two together.
    play_button_->setChecked(true);
    play_button_->setStyleSheet(QStringLiteral("QPushButton{border:0px;}QPushButton::!checked{image:url(") +
                                kImgReportPlay + QStringLiteral(");}QPushButton::!checked:hover{image:url(") +
                                kImgReportPlayHover + QStringLiteral(");}QPushButton::checked{image:url(") +
                                kImgReportPause + QStringLiteral(");}QPushButton::checked:hover{image:url(") +
                                kImgReportPauseHover + QStringLiteral(");}"));
    connect(play_button_, &QPushButton::clicked, this, &ReportVideoPlayerWidget::OnPlayButtonClicked);

    return_live_button_ = new QPushButton(kTextBackToLive);
    return_live_button_->setObjectName(QStringLiteral("return_live_button_"));
    return_live_button_->setFixedSize(92, 40);
    return_live_button_->setCursor(Qt::PointingHandCursor);
    return_live_button_->setStyleSheet(
        QStringLiteral("QPushButton{font-family: ") + kUiFontFamily +
        QStringLiteral(";font-size:16px;border-radius:8px;background:#FFE9EC;color:#BA293B;}"
                       "QPushButton:hover{background:#FDDEE2;}"));
    connect(return_live_button_, &QPushButton::clicked, this,
            &ReportVideoPlayerWidget::OnReturnLiveButtonClicked);

    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(24, 0, 24, 0);
    layout->setSpacing(0);
    layout->addWidget(clock_label_);
    layout->addStretch();
    layout->addWidget(play_button_);
    // Clock and live button are both 92 wide, so the two stretches share the rest evenly and these
    // 16 pixels put the play button 8 left of the bar's middle.
    layout->addSpacing(16);
    layout->addStretch();
    layout->addWidget(return_live_button_);

    control_bar_widget_ = new QWidget;
    control_bar_widget_->setObjectName(QStringLiteral("control_bar_widget_"));
    control_bar_widget_->setFixedHeight(108);
    control_bar_widget_->setStyleSheet(QStringLiteral("background:#FFFFFF;"));
    control_bar_widget_->setLayout(layout);
}

VideoFullScreenForm* ReportVideoPlayerWidget::NewFullScreenForm()
{
    auto* form = new VideoFullScreenForm(1, video_base_form_->url, is_playing_,
                                         video_base_form_->current_position, this);
    // One sound for the room: the embedded player's.
    form->video_base_form_->mpv_object_->setMute(true);
    return form;
}

// A click on a copy takes the same path as one on the embedded video. The copies' own progress and
// end are not listened to, since the embedded player leads.
void ReportVideoPlayerWidget::ConnectFullScreenForm(VideoFullScreenForm* form)
{
    connect(form, &VideoFullScreenForm::VideoScreenClicked, this,
            &ReportVideoPlayerWidget::OnVideoScreenClicked);
    connect(form, &VideoFullScreenForm::TryCloseMainFullScreenForm, this,
            &ReportVideoPlayerWidget::OnTryCloseMainFullScreenForm);
}

// Entries whose form was destroyed are skipped but stay in the member list: a list of one dead and
// one open form gives back one form.
QVector<VideoFullScreenForm*> ReportVideoPlayerWidget::full_screen_forms() const
{
    QVector<VideoFullScreenForm*> forms;
    for (const QPointer<VideoFullScreenForm>& form : full_screen_forms_) {
        if (form)
            forms.append(form);
    }
    return forms;
}

QVector<VideoFullScreenForm*> ReportVideoPlayerWidget::Copies() const
{
    QVector<VideoFullScreenForm*> copies;
    if (main_full_screen_form_)
        copies.append(main_full_screen_form_);
    return copies + full_screen_forms();
}

void ReportVideoPlayerWidget::ShowFullScreenForms()
{
    const int screen_count = std::min(int(QGuiApplication::screens().size()), kMaxCopyScreens);
    const int main_screen_index = PresenterScreenIndex();
    qCDebug(lcMedia) << "ShowFullScreenForms main_screen_index" << main_screen_index;
    // With three screens and the presenter on screen 1, only screen 0 gets a copy; with the
    // presenter on screen 2, both 0 and 1 do. Forms are appended without closing earlier ones,
    // which is why this runs once.
    for (int i = 0; i < screen_count; ++i) {
        if (i == main_screen_index)
            continue;
        VideoFullScreenForm* form = NewFullScreenForm();
        form->ShowFullScreenOn(i);
        ConnectFullScreenForm(form);
        full_screen_forms_.append(form);
    }
}

void ReportVideoPlayerWidget::ShowMainFullScreenWidget()
{
    // The pointer is guarded, so an earlier form closing later cannot clear
    // it for this one; the earlier one closes first.
    OnTryCloseMainFullScreenForm();
    main_full_screen_form_ = NewFullScreenForm();
    const int main_screen_index = PresenterScreenIndex();
    qCDebug(lcMedia) << "ShowMainFullScreenWidget main_screen_index" << main_screen_index;
    main_full_screen_form_->ShowFullScreenOn(main_screen_index);
    main_full_screen_form_->ShowTip();
    ConnectFullScreenForm(main_full_screen_form_);
}

void ReportVideoPlayerWidget::OnPlayButtonClicked()
{
    // Decided by is_playing_, not by the button's check mark: a real click has already flipped the
    // mark, while a click passed on from the video has not.
    const bool pause = is_playing_;
    video_base_form_->mpv_object_->setPaused(pause);
    // The presenter's full-screen copy too: the presenter sees what the room sees.
    for (VideoFullScreenForm* form : Copies())
        form->video_base_form_->mpv_object_->setPaused(pause);
    // As asked, until the player's report confirms it: a second click that
    // comes first toggles back.
    is_playing_ = !pause;
}

void ReportVideoPlayerWidget::OnVideoPlayStateChanged(bool isPaused)
{
    // Setting the mark emits toggled but not clicked, so the report does not come back as a new
    // pause request. It also corrects a mark that a click flipped.
    play_button_->setChecked(!isPaused);
    is_playing_ = !isPaused;
}

// Only the copies are rewound and paused here; is_playing_ and the button wait for the embedded
// player's state report.
void ReportVideoPlayerWidget::OnVideoFinished()
{
    // A copy a few frames behind would otherwise be paused just before its
    // own end and play on from there later.
    for (VideoFullScreenForm* form : Copies()) {
        form->video_base_form_->mpv_object_->setTime(0);
        form->video_base_form_->mpv_object_->setPaused(true);
    }
}

void ReportVideoPlayerWidget::OnVideoScreenClicked()
{
    // Emitting the signal runs the button's slot without flipping its check mark, which follows
    // the player's report. The argument is ignored by the slot.
    emit play_button_->clicked(false);
}

void ReportVideoPlayerWidget::OnVideoProgressMoved(int position)
{
    qCDebug(lcMedia) << "ReportVideoPlayerWidget::OnVideoProgressMoved" << position;
    // The presenter's own copy is left out; only the audience copies are moved.
    for (VideoFullScreenForm* form : full_screen_forms()) {
        MpvObject* player = form->video_base_form_->mpv_object_;
        player->setTime(position);
        // Announced on the player's behalf, so that listeners to the copy's time hear the new
        // position at once.
        emit player->playTimeChanged(double(position));
    }
}

// Does nothing when no form is open, so callers need not check first. Audience copies are
// connected here too, and their request closes the presenter's form, not their own.
void ReportVideoPlayerWidget::OnTryCloseMainFullScreenForm()
{
    qCDebug(lcMedia) << "ReportVideoPlayerWidget::OnTryCloseMainFullScreenForm";
    if (!main_full_screen_form_)
        return;
    VideoFullScreenForm* form = main_full_screen_form_;
    // Cleared before the stop and close, so a call that comes back in while the form closes finds
    // nothing left to do.
    main_full_screen_form_ = nullptr;
    form->video_base_form_->mpv_object_->stop();
    form->close();
}

void ReportVideoPlayerWidget::OnReturnLiveButtonClicked()
{
    qCDebug(lcMedia) << "ReportVideoPlayerWidget::OnReturnLiveButtonClicked";
    // Pausing goes first, through the usual click path, while the copies are still open to receive
    // it.
    if (play_button_->isChecked())
        emit play_button_->clicked(false);
    video_base_form_->mpv_object_->stop();
    video_base_form_->close();
    OnTryCloseMainFullScreenForm();
    for (VideoFullScreenForm* form : full_screen_forms()) {
        form->video_base_form_->mpv_object_->stop();
        form->close();
    }
    // Drops the entries of closed forms whether or not they are destroyed yet. ReturnLive comes
    // last, so its listeners find no copies listed.
    full_screen_forms_.clear();
    emit ReturnLive();
}
