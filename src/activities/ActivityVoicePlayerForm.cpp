/*
 * Plays one clip through the shared audio player and mirrors its progress. Clicks move play_state_
 * between playing and paused, and the player's finish report brings it back to stopped.
 * PlaybackStarted is heard for the strip's whole life and filtered by file name. Duration and
 * position reports name no file, so they are connected only from the start of this clip until its
 * finish.
 */
#include "activities/ActivityVoicePlayerForm.h"

#include "common/constants/ResourcePaths.h"
#include "media/VLAudioPlayManager.h"
#include "widgets/PaintedLooks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QPushButton>

#include <cmath>

namespace {

const QString kStripSheet = QStringLiteral("border: 1px solid #999999;border-radius: 8px;");
const QColor kTimeColour(0x33, 0x33, 0x33);

}  // namespace

ActivityVoicePlayerForm::ActivityVoicePlayerForm(QWidget* parent, VLMultimedia audio)
    : QWidget(parent), audio_(std::move(audio))
{
    setObjectName(QStringLiteral("ActivityVoicePlayerForm"));
    setFixedSize(320, 48);
    setCursor(Qt::PointingHandCursor);

    animation_label_ = new QLabel(this);
    animation_label_->setFixedSize(27, 32);
    animation_label_->setScaledContents(true);
    movie_ = new QMovie(kImgVoicePlaying, QByteArray(), this);
    animation_label_->setMovie(movie_);
    // Starting loads the first frame so that the label shows a picture; pausing at once keeps it
    // still until the clip plays.
    movie_->start();
    movie_->setPaused(true);

    time_label_ = new QLabel(this);
    time_label_->setObjectName(QStringLiteral("time_label_"));
    SetTextLook(time_label_, 16, kTimeColour);

    play_button_ = new PictureButton(kImgVoicePlay, kImgVoicePlayHover, QString(), this);
    play_button_->setObjectName(QStringLiteral("play_button_"));
    play_button_->setFixedSize(40, 40);
    play_button_->setCursor(Qt::PointingHandCursor);
    connect(play_button_, &QPushButton::clicked, this, &ActivityVoicePlayerForm::OnPlayButtonClicked);

    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(8);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->addWidget(animation_label_);
    layout->addWidget(time_label_);
    layout->addStretch();
    layout->addWidget(play_button_);

    // Shows the length from the record until the player reports the real one.
    ShowTime(0);
    connect(&VLAudioPlayManager::instance(), &VLAudioPlayManager::PlaybackStarted, this,
            &ActivityVoicePlayerForm::OnPlaybackStarted);
}

ActivityVoicePlayerForm::~ActivityVoicePlayerForm()
{
    // A strip that goes while its clip plays takes the sound along.
    VLAudioPlayManager& player = VLAudioPlayManager::instance();
    // Another clip may have taken over the player while this strip still counts as playing or
    // paused; the file check keeps that clip running.
    if (play_state_ != kStopped && player.CurrentFile() == audio_.url)
        player.Stop();
}

// Pads both parts to two digits: 65 seconds give 65 / 60 = 1 and 65 % 60 = 5, hence "01:05".
QString ActivityVoicePlayerForm::TimeText(int seconds)
{
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void ActivityVoicePlayerForm::ShowTime(int position)
{
    time_label_->setText(TimeText(position) + QStringLiteral("/") + TimeText(audio_.time_len));
}

// Connects or cuts the three progress reports. The PlaybackStarted connection is not touched, so a
// stopped strip still notices its next start.
void ActivityVoicePlayerForm::FollowPlayer(bool follow)
{
    VLAudioPlayManager* player = &VLAudioPlayManager::instance();
    if (follow) {
        // Unique connections keep a repeated start report from doubling the calls.
        connect(player, &VLAudioPlayManager::DurationChanged, this,
                &ActivityVoicePlayerForm::OnDurationChanged, Qt::UniqueConnection);
        connect(player, &VLAudioPlayManager::PositionChanged, this,
                &ActivityVoicePlayerForm::OnPositionChanged, Qt::UniqueConnection);
        connect(player, &VLAudioPlayManager::PlaybackFinished, this,
                &ActivityVoicePlayerForm::OnPlaybackFinished, Qt::UniqueConnection);
        return;
    }
    disconnect(player, &VLAudioPlayManager::DurationChanged, this,
               &ActivityVoicePlayerForm::OnDurationChanged);
    disconnect(player, &VLAudioPlayManager::PositionChanged, this,
               &ActivityVoicePlayerForm::OnPositionChanged);
    disconnect(player, &VLAudioPlayManager::PlaybackFinished, this,
               &ActivityVoicePlayerForm::OnPlaybackFinished);
}

// Stopped goes to playing, then each click swaps playing and paused. Only the stopped state hands
// the file to the player; resuming from a pause keeps the position.
void ActivityVoicePlayerForm::OnPlayButtonClicked()
{
    VLAudioPlayManager& player = VLAudioPlayManager::instance();
    switch (play_state_) {
        case kStopped:
            player.Play(audio_.url);
            movie_->setPaused(false);
            play_state_ = kPlaying;
            break;
        case kPlaying:
            player.SetPaused(true);
            movie_->setPaused(true);
            play_state_ = kPaused;
            break;
        case kPaused:
            player.SetPaused(false);
            movie_->setPaused(false);
            play_state_ = kPlaying;
            break;
    }
}

void ActivityVoicePlayerForm::OnPlaybackStarted(const QString& file_name)
{
    // The player is shared, so this report also comes for the clips of other strips.
    if (file_name != audio_.url)
        return;
    FollowPlayer(true);
    // The duration may have come before the start.
    OnDurationChanged(VLAudioPlayManager::instance().Duration());
}

void ActivityVoicePlayerForm::OnDurationChanged(double duration)
{
    // Zero or less means that no length is known yet; the one from the record then stays.
    if (play_state_ != kPlaying || duration <= 0)
        return;
    // Replaces the recorded length, cut to whole seconds: 12.9 becomes 12.
    audio_.time_len = static_cast<int>(duration);
    ShowTime(0);
}

void ActivityVoicePlayerForm::OnPositionChanged(double position)
{
    // A report that arrives during a pause leaves the shown time alone.
    if (play_state_ != kPlaying || position < 0)
        return;
    // Rounded to the nearest second, so 2.6 shows as "00:03".
    ShowTime(static_cast<int>(std::lround(position)));
}

void ActivityVoicePlayerForm::OnPlaybackFinished(const QString& file_name)
{
    if (file_name != audio_.url)
        return;
    // Set first, so the next click plays the clip from the beginning instead of pausing it.
    play_state_ = kStopped;
    // Stopping and starting again rewinds the picture to its first frame, where it is paused as in
    // the constructor.
    movie_->stop();
    movie_->start();
    movie_->setPaused(true);
    ShowTime(0);
    // From here on, the progress of other clips no longer reaches this strip's time.
    FollowPlayer(false);
}

void ActivityVoicePlayerForm::mousePressEvent(QMouseEvent* event)
{
    // Taken here, so the release comes here too.
    press_position_ = event->pos();
    event->accept();
}

void ActivityVoicePlayerForm::mouseReleaseEvent(QMouseEvent* event)
{
    // Counts as a click only when the pointer is released on the very pixel it was pressed on; a
    // drag does nothing. Presses on the two labels arrive here too, because plain labels let them
    // through to their parent.
    if (event->pos() == press_position_)
        play_button_->click();
    event->accept();
}

void ActivityVoicePlayerForm::paintEvent(QPaintEvent*)
{
    PaintSheetBackground(this, kStripSheet);
}
