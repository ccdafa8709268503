#pragma once

#include "model/VLMediaRecords.h"

#include <QPoint>
#include <QWidget>

class QLabel;
class QMovie;
class QPushButton;

// A 320 x 48 strip that plays one voice clip of an activity through the
// program's one audio player: a sound-wave picture that moves while the clip
// plays, the elapsed and the total time, and the play button. A click
// anywhere on the strip acts as the button. The strip follows the player's
// reports only while its own clip is the one playing.
class ActivityVoicePlayerForm : public QWidget {
    Q_OBJECT

public:
    enum PlayState { kStopped = 0, kPlaying = 1, kPaused = 2 };

    ActivityVoicePlayerForm(QWidget* parent, VLMultimedia audio);
    ~ActivityVoicePlayerForm() override;

    // "mm:ss" of a number of seconds; minutes are not capped (62:05).
    static QString TimeText(int seconds);

    int play_state() const { return play_state_; }
    QLabel* time_label() const { return time_label_; }
    QPushButton* play_button() const { return play_button_; }
    QMovie* animation() const { return movie_; }

public slots:
    void OnPlayButtonClicked();
    void OnPlaybackStarted(const QString& file_name);
    void OnDurationChanged(double duration);
    void OnPositionChanged(double position);
    void OnPlaybackFinished(const QString& file_name);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowTime(int position);
    void FollowPlayer(bool follow);

    QLabel* animation_label_ = nullptr;
    QLabel* time_label_ = nullptr;
    QPushButton* play_button_ = nullptr;
    QMovie* movie_ = nullptr;
    VLMultimedia audio_;
    int play_state_ = kStopped;
    QPoint press_position_;
};
