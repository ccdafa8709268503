#pragma once

#include "media/VideoPlaybackControls.h"
#include "model/VLMediaRecords.h"

#include <QUrl>
#include <QWidget>

#include <memory>

class MpvObject;
class QLabel;
class QPushButton;
class QSlider;

// The video player that opens over the main window for a video of an
// activity card or the local video picked for a new activity. The overlay
// host makes a new one per video, sets its source and shows it; showing it
// starts playback. A click on the picture or on the play button pauses and
// resumes; at the end of the video it waits paused at the start. The close
// button stops playback, and once the player has reported the end the widget
// asks to be removed (CloseVideoPlayer) and touches nothing afterwards.
class VideoPlayerWidget : public QWidget {
    Q_OBJECT

public:
    explicit VideoPlayerWidget(QWidget* parent = nullptr);
    ~VideoPlayerWidget() override;

    // What to play: 0 the address of `video`, 1 the file of `local_file_url`.
    int source_type = 0;
    VLMultimedia video;
    QUrl local_file_url;

    MpvObject* mpv_object() const { return mpv_object_; }

signals:
    void CloseVideoPlayer();

public slots:
    void OnPositionChanged(double positon);
    void OnDurationChanged(double duration);
    void OnVideoPlayStopped();
    void OnVideoPlayPausedChanged(bool isPaused);
    void OnSliderMoved(int position);
    void OnSliderPressed();
    void OnPlayButtonClicked();
    void OnCloseButtonClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControlBar();
    // Opens the source from its start; nothing is opened for an unknown type.
    void OpenSource();

    QPushButton* play_area_button_ = nullptr;
    QPushButton* close_button_ = nullptr;
    QWidget* play_control_container_ = nullptr;
    QPushButton* play_button_ = nullptr;
    QSlider* progress_slider_ = nullptr;
    QLabel* time_label_ = nullptr;
    MpvObject* mpv_object_ = nullptr;
    bool is_closing_ = false;
    std::unique_ptr<PlayProgress> progress_;
    std::unique_ptr<PlayedFile> played_file_;
};
