#pragma once

#include <QObject>
#include <QString>

class MpvObject;

// The one audio player of the program: every voice clip plays through it, so
// starting one clip stops the one that played. Its signals name the clip they
// are about, so each voice card can tell its own clip's events apart.
// GUI thread only.
class VLAudioPlayManager : public QObject {
    Q_OBJECT
public:
    static VLAudioPlayManager& instance();
    ~VLAudioPlayManager() override;

    void Play(const QString& file);
    void SetPaused(bool paused);
    void Stop();

    // The clip asked for last, and its duration in seconds as far as mpv
    // reported it (0 until then). mpv may report the duration before the
    // clip starts, so a card that begins to follow its clip at the start
    // reads it here.
    QString CurrentFile() const { return current_file_; }
    double Duration() const { return duration_; }

signals:
    void PlaybackStarted(const QString& file);
    void DurationChanged(double duration);
    void PositionChanged(double position);
    void PausedChanged(bool is_paused);
    void PlaybackFinished(const QString& file);

private slots:
    void OnPlaybackStarted();
    void OnDurationChanged(double duration);
    void OnPositionChanged(double position);
    void OnPausedChanged(bool is_paused);
    void OnPlaybackFinished();

private:
    VLAudioPlayManager();
    static void ReleasePlayer();

    MpvObject* mpv_object_ = nullptr;
    QString previous_file_;
    QString current_file_;
    double duration_ = 0;
    int play_state_ = 0;  // 0 nothing playing, 1 playing, 2 paused
};
