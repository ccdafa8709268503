/*
 * Plays one audio clip at a time through a single shared player and passes its signals on, naming
 * the clip on start and finish. play_state_ (0 idle, 1 playing, 2 paused) changes on the player's
 * reports, not on requests, and tells Play whether a replaced clip still owes its end report.
 */
#include "VLAudioPlayManager.h"

#include "MpvObject.h"

#include <QCoreApplication>

VLAudioPlayManager& VLAudioPlayManager::instance()
{
    static VLAudioPlayManager manager;
    return manager;
}

VLAudioPlayManager::VLAudioPlayManager()
{
    mpv_object_ = new MpvObject(this, QString());
    mpv_object_->setPaused(true);  // nothing plays until a clip is asked for
    connect(mpv_object_, &MpvObject::playbackStarted, this, &VLAudioPlayManager::OnPlaybackStarted);
    connect(mpv_object_, &MpvObject::playLengthChanged, this, &VLAudioPlayManager::OnDurationChanged);
    connect(mpv_object_, &MpvObject::playTimeChanged, this, &VLAudioPlayManager::OnPositionChanged);
    connect(mpv_object_, &MpvObject::pausedChanged, this, &VLAudioPlayManager::OnPausedChanged);
    connect(mpv_object_, &MpvObject::playbackFinished, this, &VLAudioPlayManager::OnPlaybackFinished);
    // The singleton outlives the application object, but the player's widget
    // and thread must not: they go while the application still exists.
    qAddPostRoutine(&VLAudioPlayManager::ReleasePlayer);
}

VLAudioPlayManager::~VLAudioPlayManager() = default;

void VLAudioPlayManager::ReleasePlayer()
{
    VLAudioPlayManager& manager = instance();
    delete manager.mpv_object_;
    // Nulled so that a later Play, SetPaused or Stop does nothing.
    manager.mpv_object_ = nullptr;
}

// Playing b while a is under way keeps a in previous_file_: the next end report is sent out for a,
// the one after it for b.
void VLAudioPlayManager::Play(const QString& file)
{
    if (!mpv_object_)
        return;
    if (play_state_ == 0) {
        previous_file_.clear();
    } else {
        // That file's end is reported later and belongs to it.
        previous_file_ = current_file_;
        mpv_object_->stop();
    }
    current_file_ = file;
    duration_ = 0;
    mpv_object_->fileOpen(file);
    mpv_object_->setPaused(false);
}

void VLAudioPlayManager::SetPaused(bool paused)
{
    if (mpv_object_)
        mpv_object_->setPaused(paused);
}

void VLAudioPlayManager::Stop()
{
    if (mpv_object_)
        mpv_object_->stop();
}

void VLAudioPlayManager::OnPlaybackStarted()
{
    play_state_ = 1;
    emit PlaybackStarted(current_file_);
}

void VLAudioPlayManager::OnDurationChanged(double duration)
{
    duration_ = duration;
    emit DurationChanged(duration);
}

void VLAudioPlayManager::OnPositionChanged(double position)
{
    emit PositionChanged(position);
}

void VLAudioPlayManager::OnPausedChanged(bool is_paused)
{
    play_state_ = is_paused ? 2 : 1;
    emit PausedChanged(is_paused);
}

void VLAudioPlayManager::OnPlaybackFinished()
{
    // The end of a replaced clip leaves play_state_ alone, because the state now belongs to its
    // successor.
    if (!previous_file_.isEmpty()) {
        emit PlaybackFinished(previous_file_);
        previous_file_.clear();
        return;
    }
    play_state_ = 0;
    emit PlaybackFinished(current_file_);
}
